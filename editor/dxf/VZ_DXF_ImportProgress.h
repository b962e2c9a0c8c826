// What the import shows while it reads: the caller's progress display (the editor's message box
// drawn by single modal frames). The import names each step by the editor string id of its text.
//
// Borrowed by VZ_DXF_Document::Import for its length. Thread: main.
#pragma once

namespace VZR {

class VZ_DXF_ImportProgress {
public:
    static constexpr int kLoading = 277;    // the box's title
    static constexpr int kImportDXF = 279;  // the first step (the header)
    static constexpr int kReadingClasses = 283;
    static constexpr int kReadingTables = 284;
    static constexpr int kReadingBlocks = 285;
    static constexpr int kReadingEntities = 286;

    virtual ~VZ_DXF_ImportProgress() = default;
    // The import starts: show the box titled kLoading with the text kImportDXF.
    virtual void VBegin() = 0;
    // The next step's text.
    virtual void VStep(int textId) = 0;
    // The import ended, read or not: take the box away.
    virtual void VEnd() = 0;
};

}  // namespace VZR
