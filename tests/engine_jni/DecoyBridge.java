// A class with the host's native method under another class path: it must stay unregistered.
package decoy;

public final class HostBridge {
    public static native void callbackRequestClient(int code, String s1, String s2, String s3, String s4, String s5);

    public static String tryNative() {
        try {
            callbackRequestClient(1, "", "", "", "", "");
            return "linked";
        } catch (UnsatisfiedLinkError e) {
            return "unlinked";
        }
    }
}
