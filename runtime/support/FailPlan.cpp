/*
 * Turns a text of failure rules into a list, then decides call by call whether one applies.
 * Parsing replaces the earlier rules and silently drops malformed items. Each rule counts its own
 * matching calls, so every decision changes state.
 */
#include "support/FailPlan.h"

#include <cstring>

#include "support/EnvText.h"

namespace runtime::support {

void FailPlan::Parse(const char* text) {
    rules_.clear();
    for (const std::string& item : SplitList(text ? text : "", ",;")) {
        // name:N:code, where the name may itself hold "::".
        std::size_t last = item.rfind(':');
        // Splitting from the right keeps "A::B" whole in "A::B:2+:5". A colon at position 0 is
        // excluded because last - 1 would wrap around.
        std::size_t middle = last == std::string::npos || last == 0 ? std::string::npos
                                                                    : item.rfind(':', last - 1);
        if (middle == std::string::npos || middle == 0) continue;
        Rule rule;
        rule.name = item.substr(0, middle);
        std::string nth = item.substr(middle + 1, last - middle - 1);
        const std::string code_text = item.substr(last + 1);
        if (!nth.empty() && nth.back() == '+') {
            rule.andLater = true;
            nth.pop_back();
        }
        unsigned long long n = 0, code = 0;
        rule.nullObject = code_text == "null";
        // Codes above 32 bits are refused, since the cast to DWORD would cut them; "null" keeps
        // code 0.
        if (!ParseNumber(nth, n) || n == 0 ||
            (!rule.nullObject &&
             (!ParseNumber(code_text, code) || code == 0 || code > 0xFFFFFFFFull))) {
            continue;
        }
        rule.nth = static_cast<unsigned long>(n);
        rule.code = static_cast<HRESULT>(static_cast<DWORD>(code));
        rules_.push_back(rule);
    }
}

FailPlan::Verdict FailPlan::DecideSlow(const char* iface, const char* method) {
    Verdict result;
    bool decided = false;
    for (Rule& rule : rules_) {
        bool match = rule.name == method;
        if (!match) {
            std::size_t n = std::strlen(iface);
            match = rule.name.size() == n + 2 + std::strlen(method) &&
                    rule.name.compare(0, n, iface) == 0 && rule.name.compare(n, 2, "::") == 0 &&
                    rule.name.compare(n + 2, std::string::npos, method) == 0;
        }
        if (!match) continue;
        // Counted even after a verdict: with B:1:5 and B:2:6, the second call gets 6 only because
        // the first advanced both rules.
        ++rule.seen;
        if (!decided && (rule.seen == rule.nth || (rule.andLater && rule.seen > rule.nth))) {
            result = {rule.code, rule.nullObject};
            decided = true;
        }
    }
    return result;
}

}  // namespace runtime::support
