// QueryInterface as every object of the runtime answers it: an injected answer first (the out
// pointer nulled), then a missing out pointer, then the first of the object's offers that names
// the identifier, with a reference added; E_NOINTERFACE for anything else.
#pragma once

#include <initializer_list>
#include <optional>

#include <wintypes.h>

namespace runtime::support {

// One interface of an object and the identifiers it answers to. A null object is not offered
// (an interface only some objects of a kind have).
template <class Interface>
struct Offer {
    Interface* object;
    std::initializer_list<IID> ids;
};
template <class Interface>
Offer(Interface*, std::initializer_list<IID>) -> Offer<Interface>;

template <class Interface>
bool TakeOffer(const Offer<Interface>& offer, REFIID riid, void** out) {
    if (!offer.object) return false;
    for (const IID& id : offer.ids) {
        if (id != riid) continue;
        *out = offer.object;
        offer.object->AddRef();
        return true;
    }
    return false;
}

// injected: the failure plan's answer for this call (InjectedFor: none, or the code to return
// with *out null). badPointer: the library's code for a null out pointer.
template <class... Interfaces>
HRESULT AnswerQuery(std::optional<HRESULT> injected, HRESULT badPointer, REFIID riid, void** out,
                    const Offer<Interfaces>&... offers) {
    if (injected) {
        if (out) *out = nullptr;
        return *injected;
    }
    if (!out) return badPointer;
    *out = nullptr;
    return (TakeOffer(offers, riid, out) || ...) ? S_OK : E_NOINTERFACE;
}

}  // namespace runtime::support
