// The fake game server's own decoding of what a client sends: the request head, the query
// string, and the state's answer to whatever request the query names. The input is read both
// as a whole request (head first) and as a bare query, so the query step and the state do not
// depend on the head step: that one belongs to the server's HTTP layer alone.
#include "fuzz/FuzzSupport.h"
#include "tools/fake-server/HttpMessage.h"
#include "tools/fake-server/QueryString.h"
#include "tools/fake-server/ServerState.h"
#include "tools/fake-server/ServerTypes.h"

namespace {

// The request is applied twice to one fresh state, so that what it stores (a score, a poke,
// a player) is also read back by the same kind of request.
void answerQuery(const std::string& query) {
    const fakeserver::QueryParams params = fakeserver::parseQuery(query);
    size_t decoded = 0;
    for (const auto& [key, value] : params) decoded += key.size() + value.size();
    FUZZ_CHECK(decoded <= query.size());
    const fakeserver::RequestType type = fakeserver::requestTypeFromName(fakeserver::queryValue(params, "request"));
    fakeserver::ServerState state;
    for (const bool wrongTypes : {false, true}) {
        const fakeserver::Reply reply = state.handle(type, params, wrongTypes);
        FUZZ_CHECK(reply.status >= 100 && reply.status < 600);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::string input = fuzzing::text(data, size);
    fakeserver::RequestHead head;
    // A head bound below the input bound, so that refusing a long head is reached too.
    const fakeserver::HeadParse parsed = fakeserver::parseRequestHead(input, 2048, head);
    if (parsed == fakeserver::HeadParse::Complete) {
        FUZZ_CHECK(head.target.size() < input.size());
        answerQuery(head.query);
    }
    answerQuery(input);
    FUZZ_CHECK(fakeserver::percentDecode(input).size() <= input.size());
    return 0;
}
