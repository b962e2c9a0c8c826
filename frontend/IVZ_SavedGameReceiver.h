// A play state that can resume a saved round: the menus hand it the parsed saved game before
// they make it pending; it owns the document from then on, resumes the round from it when it
// is entered, and deletes it. A play state that resumes saved games derives from this as well
// as from its state base, and is registered on the front-end machine under its id.
//
// Main thread only.
#pragma once

#include <memory>

class TiXmlDocument;

namespace VZR {

class IVZ_SavedGameReceiver {
public:
    virtual ~IVZ_SavedGameReceiver() = default;
    // Replaces any document handed over before and not yet used.
    virtual void VSetSavedGame(std::unique_ptr<TiXmlDocument> document) = 0;
};

}  // namespace VZR
