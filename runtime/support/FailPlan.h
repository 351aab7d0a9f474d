// Failure injection for tests: a list of rules "Method:N:code", each making the Nth call of the
// named method (counted from 1, "N+" for that call and every later one) return the code instead
// of doing its work. A name may be qualified with its interface ("IDirectDraw::CreateSurface");
// unqualified, it matches that method of any interface. The code "null" makes a call that hands
// out an object answer success without one (other calls do their work as usual).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wintypes.h>

namespace runtime::support {

class FailPlan {
public:
    // Replaces the rules with those in text (null or empty: none). Malformed rules are skipped.
    void Parse(const char* text);
    // What a call is to do instead of its work: fail with code, or (nullObject) succeed without
    // handing out its object. Neither: its work.
    struct Verdict {
        HRESULT code = 0;
        bool nullObject = false;
    };
    // Counts a call of iface::method and says what it must do.
    Verdict Decide(const char* iface, const char* method) {
        return rules_.empty() ? Verdict{} : DecideSlow(iface, method);
    }
    // The same for a call that hands out no object: the code it must fail with, or 0.
    HRESULT Check(const char* iface, const char* method) { return Decide(iface, method).code; }

private:
    struct Rule {
        std::string name;
        unsigned long nth = 1;
        bool andLater = false;
        HRESULT code = 0;
        bool nullObject = false;
        unsigned long seen = 0;
    };
    Verdict DecideSlow(const char* iface, const char* method);

    std::vector<Rule> rules_;
};

// For a call that hands out an object through out: what it returns instead of doing its work,
// with *out null (a "null" rule: success without the object), or nothing: its work.
template <class T>
std::optional<HRESULT> InjectedFor(FailPlan& plan, const char* iface, const char* method, T** out) {
    const FailPlan::Verdict v = plan.Decide(iface, method);
    if (!v.code && !v.nullObject) return std::nullopt;
    if (out) *out = nullptr;
    return v.code;
}

}  // namespace runtime::support
