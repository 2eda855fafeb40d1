/*
 * Runs one table of addresses through isOpenableUrl and expects true just for http or https, in
 * either letter case, followed by a non-empty host.
 */
#include <gtest/gtest.h>

#include "engine/web/UrlCheck.h"

namespace engine {
namespace {

TEST(UrlCheck, OnlyPlainWebPagesPass) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"http://a.b/c", true},          {"HTTPS://x.y/?q=1", true},       {"https://x.y", true},
        {"http://user@host:8080/p", true}, {"https://[::1]/", true},
        {"", false},                     {"javascript:alert(1)", false},   {"file:///etc/passwd", false},
        {"intent://x", false},           {"http://", false},               {"https://a b", false},
        {"http:/a.b", false},            {"ftp://a.b/", false},            {"http://a.b/\n", false},
        {"http://a.b/\x7f", false},      {"http://:80/", false},           {"http://user@/", false},
        {" http://a.b/", false},         {"http://?q", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace engine
