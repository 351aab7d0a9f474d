// Failure injection for tests: a list of rules "Method:N:code", each making the Nth call of the
// named method (counted from 1, "N+" for that call and every later one) return the code instead
// of doing its work. A name may be qualified with its interface ("IDirectDraw::CreateSurface");
// unqualified, it matches that method of any interface.
#pragma once

#include <string>
#include <vector>

#include <wintypes.h>

namespace runtime::support {

class FailPlan {
public:
    // Replaces the rules with those in text (null or empty: none). Malformed rules are skipped.
    void Parse(const char* text);
    // Counts a call of iface::method and returns the code it must fail with, or 0.
    HRESULT Check(const char* iface, const char* method) {
        return rules_.empty() ? 0 : CheckSlow(iface, method);
    }

private:
    struct Rule {
        std::string name;
        unsigned long nth = 1;
        bool andLater = false;
        HRESULT code = 0;
        unsigned long seen = 0;
    };
    HRESULT CheckSlow(const char* iface, const char* method);

    std::vector<Rule> rules_;
};

}  // namespace runtime::support
