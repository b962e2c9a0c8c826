// The Resources section of published and play-by-mail course files: every texture, sound,
// model, tree and other file the course uses, packed so the course plays on a machine without
// the author's files, and registered with the managers under the names the objects ask for.
#include <algorithm>
#include <cstring>
#include <functional>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_ResourceRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_WaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"
#include "render/VZ_TexturePacking.h"
#include "terrain/VZ_LoadProgress.h"

namespace VZR {
namespace {
// A packed file larger than this is not a course resource.
constexpr DWORD kMaxResourceBytes = 256u * 1024u * 1024u;

// A record's name as a terminated wide text.
template <size_t N> void SetName(WCHAR (&acField)[N], const WCHAR* pszName)
{
    // The name field has a fixed width in the file. Clearing it first keeps chance memory contents
    // out of the part behind the terminator.
    std::fill(acField, acField + N, WCHAR(0));
    Platform::WideCopy(acField, N, pszName);
}

// The full path under which a loaded resource is registered: ":SYSTEM:\x" as data root + "\x",
// any other name under the resources folder. False for a name that would leave its folder.
bool RegisteredName(WCHAR* pszOutput, const WCHAR* pszName)
{
    return VZ_ResourceList::ResolveName(pszOutput, pszName);
}

// Where a listed file lies on this machine; false when it is not there.
bool FindOnDisk(WCHAR* pszOutput, const WCHAR* pszName)
{
    return VZ_ResourceList::ResolveName(pszOutput, pszName) && FileExists(pszOutput);
}

// The whole file, when it holds 1 to kMaxResourceBytes bytes that all read.
bool ReadWholeFile(const WCHAR* pszPath, std::vector<BYTE>& xBytes)
{
    VZ_FileStream xIn;
    if (!xIn.OpenRead(pszPath)) return false;
    const DWORD dwSize = xIn.GetFileSize();
    // The size is checked before the buffer grows, so an oversized file never claims the memory.
    // Exactly 268435456 bytes still passes. An empty file counts as a failure, which is also how
    // GatherBytes notices a writer that wrote nothing.
    if (dwSize == 0 || dwSize > kMaxResourceBytes) return false;
    xBytes.resize(dwSize);
    // After a short read xBytes keeps its full size with only part of it filled, so callers must
    // go by the result and not by the vector.
    return xIn.Read(xBytes.data(), dwSize) == dwSize;
}

// What a writer puts into a stream, gathered through a temporary file, so that a sub-section
// is written only whole; false when the writer fails or writes nothing.
bool GatherBytes(const std::function<bool(VZ_FileStream*)>& fnFill, std::vector<BYTE>& xBytes)
{
    WCHAR acTemp[MAX_PATH];
    if (!CreateTempFileName(acTemp)) return false;
    bool bOk = false;
    {
        // The inner block ends the stream's life before the file is read back and deleted. Close
        // stands last in the chain, so its failure counts as a failed write too.
        VZ_FileStream xTemp;
        bOk = xTemp.OpenWrite(acTemp) && fnFill(&xTemp) && !xTemp.HasError() && xTemp.Close();
    }
    bOk = bOk && ReadWholeFile(acTemp, xBytes);
    // Runs after success and failure alike, so no temporary file stays behind.
    Platform::DeleteFile(acTemp);
    return bOk;
}

// One sub-section: its header, the record and the file's bytes right behind it.
INT WriteSubSection(VZ_FileStream* pxStream, DWORD dwID, VZ_SaveData& xRecord, const std::vector<BYTE>& xBytes)
{
    // The bytes must follow the record directly, because ReadRecordAndData accepts no gap. The
    // returned 1 is added to the caller's count, which ends up in the container header.
    const DWORD dwSub = WriteSectionStart(pxStream, dwID);
    xRecord.Write(pxStream);
    pxStream->Write(xBytes.data(), static_cast<DWORD>(xBytes.size()));
    WriteSectionEnd(pxStream, dwSub, dwID);
    return 1;
}

// Reads a record, checks that its data follows it at once and fits the sub-section, and reads
// the data. False when any of that fails.
bool ReadRecordAndData(VZ_FileStream* pxStream, DWORD dwSubEnd, const VZ_SaveData& xRecord, DWORD dwDataOffset,
                       DWORD dwDataSize, std::vector<BYTE>& xData)
{
    // The caller has already read the record, so this position is where the data begins.
    const DWORD dwStart = pxStream->Tell();
    if (dwDataSize == 0 || dwDataSize > kMaxResourceBytes) return false;
    // The offset counts from the start of the record. It has to equal the record's size, which
    // leaves one valid place for the data.
    if (dwDataOffset != static_cast<DWORD>(xRecord.GetSize())) return false;
    // The sum is made in 64 bits because a 32-bit one could wrap. A start of 0xFFFFFF00 plus a
    // size of 0x200 would become 0x100 and seem to fit.
    if (static_cast<UINT64>(dwStart) + dwDataSize > dwSubEnd) return false;
    xData.resize(dwDataSize);
    return pxStream->Read(xData.data(), dwDataSize) == dwDataSize;
}
// The texture and model readers turn Refused into true, so the rest of the course still loads, and
// Damaged into false, which ends the Resources section.
enum class PackedRead { Ok, Refused, Damaged };

// A record and its packed file; the name it is registered under in pszName. Refused: the name
// would leave its folder (logged, nothing registered); Damaged: the section fails.
template <class Record>
PackedRead ReadPacked(VZ_FileStream* pxStream, DWORD dwSubEnd, Record& xRecord, std::vector<BYTE>& xData,
                      WCHAR* pszName)
{
    // The data is read before the name is judged. A refused record therefore still has its bytes
    // in xData, and ReadSoundResources checks them.
    if (!xRecord.Read(pxStream) || !ReadRecordAndData(pxStream, dwSubEnd, xRecord, xRecord.m_xData.dwDataOffset,
                                                      xRecord.m_xData.dwDataSize, xData))
        return PackedRead::Damaged;
    // The name comes from the file and may fill its field without a terminator. It must be ended
    // before it is resolved or logged as text.
    TerminateField(xRecord.m_xData.acName);
    if (!RegisteredName(pszName, xRecord.m_xData.acName)) {
        LogMessage(u"Course resource refused (name leaves its folder): %s\n", xRecord.m_xData.acName);
        return PackedRead::Refused;
    }
    return PackedRead::Ok;
}
}  // namespace

// Any hook may be left empty, and each is tested before its call. Without the write hook no trees
// are packed, and without the read hook packed trees are passed over.
void VZ_Course2::SetTreeResourceHooks(const TreeResourceHooks& xHooks)
{
    s_xTreeHooks = xHooks;
}

// Lists what the course itself names: the pictures of the settings, the holes' flag textures, the
// ambient sounds and the tree models. What the entities need is added by CollectEntityResources,
// and WriteResourcesChunk calls both on one list.
void VZ_Course2::CollectResources(VZ_ResourceList* pxList)
{
    if (!pxList) return;
    const CourseSettingsPayload& d = m_xSettings.m_xData;
    const WCHAR* pszTextures = VZ_ResourceList::GetFolders().szTextures;
    WCHAR acPath[MAX_PATH];
    auto AddTextureIn = [&](const WCHAR* pszName, INT iFlags) {
        // An empty name would otherwise list the textures folder itself.
        if (!pszName[0]) return;
        Platform::FormatWideBuffer(acPath, MAX_PATH, u"%s\\%s", pszTextures, pszName);
        pxList->AddTexture(acPath, iFlags);
    };
    // The flags are stored in the packed record, and WriteTextureResources reads bit 2 as "never
    // shrink". With a limit of 512, a 1024 x 256 logo (flags 3) keeps its size in a published
    // file, while a flag picture of that size (flags 0) becomes 512 x 256.
    AddTextureIn(d.acLogo, 3);
    AddTextureIn(d.acPanorama1, 3);
    AddTextureIn(d.acPanorama2, 3);
    for (const auto& pxHole : m_xHoles) AddTextureIn(pxHole->m_xFlagDesc.acTexture, 0);
    // The count is settings data. Clamping keeps the loop within kMaxAmbient entries, and a
    // negative count gives no pass at all.
    const INT iAmbient = std::clamp(d.iAmbientCount, 0, VZCFileHeader::kMaxAmbient);
    for (INT i = 0; i < iAmbient; ++i) {
        WCHAR acFile[MAX_PATH];
        Platform::WideCopy(acFile, MAX_PATH, d.axAmbient[i].acFile);
        if (acFile[0]) pxList->AddFile(acFile, 8);
    }
    // The course's trees: their files in the objects folder under the data root, with the
    // tree kit's integer of each model.
    const WCHAR* pszDataRoot = VZ_ResourceList::GetFolders().szDataRoot;
    // The tree paths are built under the data root, so without one no tree is listed.
    if (pszDataRoot[0])
        for (const std::vector<PlacedTreePayload>* pxTrees : {&m_xTrees, &m_xGrassTrees})
            for (const PlacedTreePayload& xTree : *pxTrees) {
                WCHAR acModel[MAX_PATH];
                Platform::WideCopy(acModel, MAX_PATH, xTree.acModel);
                // The model name is course data and is about to become part of a path, so a name
                // that fails the check is left out together with empty ones.
                if (!acModel[0] || !VZ_ResourceList::IsSafeResourceName(acModel)) continue;
                Platform::FormatWideBuffer(acPath, MAX_PATH, u"%s\\Objects\\%s", pszDataRoot, acModel);
                pxList->AddTreeFile(acPath, 0, xTree.iModelSize);
            }
}

void VZ_Course2::CollectEntityResources(VZ_ResourceList* pxList)
{
    if (!pxList) return;
    for (VZ_Entity* pxEntity : m_xRegistry.GetEntities())
        if (pxEntity) pxEntity->CollectResources(pxList);
}

// Two frames are nested here, the section and inside it a container, and they are closed in the
// reverse order. The container's count is known only at the end, so each writer returns how many
// sub-sections it wrote. A sub-section written but not counted would never be reached by
// ReadResourcesChunk, which stops after that many.
INT VZ_Course2::WriteResourcesChunk(VZ_FileStream* pxStream, INT iMaxTextureSize, bool bPlayMail,
                                    const WCHAR* pszFallback)
{
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kResources);
    const DWORD dwContainer = WriteContainerStart(pxStream);
    VZ_ResourceList xList;
    CollectResources(&xList);
    CollectEntityResources(&xList);
    if (m_pxProgress) {
        m_pxProgress->BeginStage(6);
        m_pxProgress->SetMessage("Textures");
    }
    INT n = WriteTextureResources(pxStream, xList, iMaxTextureSize, bPlayMail);
    // A play-by-mail copy carries no sounds.
    if (!bPlayMail) {
        if (m_pxProgress) m_pxProgress->SetMessage("Sounds");
        n += WriteSoundResources(pxStream, xList);
    }
    if (m_pxProgress) m_pxProgress->SetMessage("Objects");
    n += WriteObjectResources(pxStream, xList, pszFallback);
    if (m_pxProgress) m_pxProgress->SetMessage("Trees");
    n += WriteTreeResources(pxStream, xList, iMaxTextureSize, bPlayMail, pszFallback);
    if (m_pxProgress) m_pxProgress->SetMessage("Other Resources");
    n += WriteOtherResources(pxStream, xList);
    WriteContainerEnd(pxStream, dwContainer, static_cast<DWORD>(n));
    WriteSectionEnd(pxStream, dwStart, CourseSection::kResources);
    if (m_pxProgress) m_pxProgress->EndStage();
    return 1;
}

// Looks for each texture in four places: its resolved name, the data root, the textures folder and
// last the texture manager, which may hold a picture that has no file on this machine. An entry
// found nowhere is left out without failing the chunk.
INT VZ_Course2::WriteTextureResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, INT iMaxTextureSize,
                                      bool bPlayMail)
{
    INT n = 0;
    const VZ_ResourceFolders& xFolders = VZ_ResourceList::GetFolders();
    for (const ResourceListEntry& xEntry : xList.Entries(VZ_ResourceList::kTextures)) {
        if (!VZ_ResourceList::IsSafeResourceName(xEntry.path)) continue;
        WCHAR acFile[MAX_PATH];
        bool bFound = FindOnDisk(acFile, xEntry.path);
        if (!bFound) {
            // The failed lookup may have changed acFile. FindFileCached takes the wanted name and
            // gives back the path in this same buffer, so the name is put in again.
            Platform::WideCopy(acFile, MAX_PATH, xEntry.path);
            bFound = (xFolders.szDataRoot[0] && FindFileCached(acFile, xFolders.szDataRoot)) ||
                     (xFolders.szTextures[0] && FindFileCached(acFile, xFolders.szTextures));
        }
        const VZ_Texture* pxHeld = nullptr;
        if (!bFound) {
            VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
            pxHeld = pxTextures ? pxTextures->FindByFileName(xEntry.path) : nullptr;
            if (!pxHeld) continue;
        }
        std::vector<BYTE> xDDS;
        // The limit is raised to at least 1 before the cast, since -1 as a UINT would be
        // 4294967295 and limit nothing. The source is either the file or the held texture, never
        // both.
        const PackedTexture eResult =
            EncodeTextureForPacking(bFound ? acFile : nullptr, pxHeld, static_cast<UINT>(std::max(iMaxTextureSize, 1)),
                                    bPlayMail, (xEntry.value & 2) != 0, xDDS);
        if (eResult == PackedTexture::NotEncoded) LogMessage(u"[Publish] Failed to output texture: %s\n", xEntry.path);
        if (eResult != PackedTexture::Encoded) continue;
        VZ_ResTextureHeader xRecord;
        // The record gets the listed name and not the place where the file was found, because the
        // reader registers the texture under this name.
        SetName(xRecord.m_xData.acName, xEntry.path);
        xRecord.m_xData.dwFlags = static_cast<DWORD>(xEntry.value);
        xRecord.m_xData.dwDataSize = static_cast<DWORD>(xDDS.size());
        n += WriteSubSection(pxStream, ResourceSection::kTexture, xRecord, xDDS);
    }
    return n;
}

INT VZ_Course2::WriteSoundResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList)
{
    INT n = 0;
    for (const ResourceListEntry& xEntry : xList.Entries(VZ_ResourceList::kSounds)) {
        WCHAR acFile[MAX_PATH];
        std::vector<BYTE> xBytes;
        VZ_WaveFile xWave;
        // The order matters: FindOnDisk fills acFile, Open needs it, and GetFormat needs the
        // opened wave. A file that fails any step is left out, so the format copied below is never
        // null.
        if (!FindOnDisk(acFile, xEntry.path) || FAILED(xWave.Open(acFile)) || !xWave.GetFormat() ||
            !ReadWholeFile(acFile, xBytes))
            continue;
        VZ_ResSoundHeader xRecord;
        SetName(xRecord.m_xData.acName, xEntry.path);
        xRecord.m_xData.dwFlags = static_cast<DWORD>(xEntry.value);
        xRecord.m_xData.dwDataSize = static_cast<DWORD>(xBytes.size());
        std::memcpy(xRecord.m_xData.abWaveFormat, xWave.GetFormat(), sizeof(xRecord.m_xData.abWaveFormat));
        n += WriteSubSection(pxStream, ResourceSection::kSound, xRecord, xBytes);
    }
    return n;
}

INT VZ_Course2::WriteObjectResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, const WCHAR* pszFallback)
{
    INT n = 0;
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    for (const ResourceListEntry& xEntry : xList.Entries(VZ_ResourceList::kObjects)) {
        WCHAR acFile[MAX_PATH];
        if (!FindOnDisk(acFile, xEntry.path)) {
            // Not on this machine: the course the game came in carries it.
            std::vector<BYTE> xSub;
            if (pszFallback && FindFallbackResource(pszFallback, ResourceSection::kObject, xEntry.path, xSub)) {
                // The fallback gives the complete sub-section, header included, so it is written
                // as it stands and counted by hand. Going through WriteSubSection would wrap it in
                // a second header. Its data offset counts from the record, so it stays right at
                // the new place.
                pxStream->Write(xSub.data(), static_cast<DWORD>(xSub.size()));
                ++n;
            }
            continue;
        }
        // The course form names textures relative to the model's folder; its length is what
        // the record gives.
        std::vector<BYTE> xBytes;
        const bool bCopied = GatherBytes(
            [&](VZ_FileStream* pxTemp) {
                // Without a model manager the file is copied unchanged.
                return pxModels ? pxModels->CopyModelFile(acFile, pxTemp) : CopyFileToStream(acFile, pxTemp);
            },
            xBytes);
        if (!bCopied) {
            LogMessage(u"[Publish] Failed to output object: %s\n", xEntry.path);
            continue;
        }
        VZ_ResObjectHeader xRecord;
        SetName(xRecord.m_xData.acName, xEntry.path);
        xRecord.m_xData.dwFlags = static_cast<DWORD>(xEntry.value);
        xRecord.m_xData.dwDataSize = static_cast<DWORD>(xBytes.size());
        n += WriteSubSection(pxStream, ResourceSection::kObject, xRecord, xBytes);
    }
    return n;
}

// The tree hook writes the record and the file together, so only the sub-section frame is added
// here. A tree not on this disk is first taken out of the fallback course into a temporary file,
// which the hook then reads like any other.
INT VZ_Course2::WriteTreeResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, INT iMaxTextureSize,
                                   bool bPlayMail, const WCHAR* pszFallback)
{
    if (!s_xTreeHooks.write) return 0;
    INT n = 0;
    for (const ResourceListEntry& xEntry : xList.Entries(VZ_ResourceList::kTrees)) {
        WCHAR acFile[MAX_PATH];
        // Stays empty unless a temporary file was made, which is how the deletion below knows
        // whether there is one.
        WCHAR acExtracted[MAX_PATH] = {};
        if (!FindOnDisk(acFile, xEntry.path)) {
            // Not on this machine: the tree's file out of the course the game came in.
            if (!pszFallback || !ExtractFallbackTree(pszFallback, xEntry.path, acExtracted)) continue;
            Platform::WideCopy(acFile, MAX_PATH, acExtracted);
        }
        std::vector<BYTE> xBytes;  // the tree's record and file, as the engine writes them
        const bool bGathered = GatherBytes(
            [&](VZ_FileStream* pxTemp) {
                // The texture limit is passed on for play-by-mail copies only; a published course
                // passes 0.
                return s_xTreeHooks.write(pxTemp, xEntry.path, acFile, static_cast<DWORD>(xEntry.value),
                                          static_cast<DWORD>(xEntry.extra), bPlayMail ? iMaxTextureSize : 0);
            },
            xBytes);
        // Deleted before the result is looked at, so a failed write does not leave the extracted
        // file behind.
        if (acExtracted[0]) Platform::DeleteFile(acExtracted);
        if (!bGathered) continue;
        const DWORD dwSub = WriteSectionStart(pxStream, ResourceSection::kTree);
        pxStream->Write(xBytes.data(), static_cast<DWORD>(xBytes.size()));
        WriteSectionEnd(pxStream, dwSub, ResourceSection::kTree);
        ++n;
    }
    return n;
}

// Copies a whole sub-section, with its header, out of another published course. It walks the
// sections to the Resources section and compares names there. It returns false for a file that
// cannot be read, is not a published course or has no match, and xSubSection may then hold
// unusable bytes.
bool VZ_Course2::FindFallbackResource(const WCHAR* pszFallback, DWORD dwKind, const WCHAR* pszName,
                                      std::vector<BYTE>& xSubSection)
{
    VZ_FileStream xIn;
    VZ_Course2FileHeader xHeader;
    if (!pszFallback || !xIn.OpenRead(pszFallback) || !xHeader.Read(&xIn) ||
        xHeader.m_xData.dwKind != COURSE_KIND_PUBLISHED)
        return false;
    const DWORD dwFileEnd = xIn.GetFileSize();
    FileContainerHeader xContainer;
    if (!xContainer.Read(&xIn)) return false;
    WCHAR acWanted[MAX_PATH];
    // Only the bare file names are compared, without regard to case, so the folder plays no part.
    // If two sub-sections of the wanted kind share a file name, the first one is taken.
    GetFileNameFromPath(acWanted, pszName);
    // The course's sections, then the Resources section's sub-sections; every header bounded
    // by what holds it.
    DWORD dwPos = xContainer.dwFirstSection;
    for (DWORD i = 0; i < xContainer.dwSectionCount && dwPos < dwFileEnd; ++i) {
        xIn.Seek(dwPos);
        FileSectionHeader xSection;
        if (!xSection.Read(&xIn, dwFileEnd)) return false;
        const DWORD dwEnd = dwPos + xSection.dwLength;
        if (xSection.dwID == CourseSection::kResources) {
            FileContainerHeader xResources;
            if (!xResources.Read(&xIn)) return false;
            DWORD dwSub = xResources.dwFirstSection;
            // The offset of the first sub-section comes from the file, so it must lie inside this
            // section. The lower bound also stops the walk if an addition ever wraps to a small
            // number.
            for (DWORD k = 0; k < xResources.dwSectionCount && dwSub >= dwPos && dwSub < dwEnd; ++k) {
                xIn.Seek(dwSub);
                FileSectionHeader xSub;
                if (!xSub.Read(&xIn, dwEnd)) return false;
                if (xSub.dwID == dwKind) {
                    // Every record starts with the 16-byte header and the name.
                    BYTE abHead[16 + 520];
                    // The 12 bytes are the sub-section's header. With the record's 16-byte header
                    // and 260 wide characters of name (520 bytes), a sub-section needs at least 12
                    // + 16 + 520 = 548 bytes to be looked at.
                    if (xSub.dwLength >= 12 + sizeof(abHead) && xIn.Read(abHead, sizeof(abHead)) == sizeof(abHead)) {
                        WCHAR acName[260];
                        std::memcpy(acName, abHead + 16, sizeof(acName));
                        TerminateField(acName);
                        WCHAR acBare[MAX_PATH];
                        GetFileNameFromPath(acBare, acName);
                        if (acBare[0] && Platform::WideCompareNoCase(acBare, acWanted) == 0) {
                            if (xSub.dwLength > kMaxResourceBytes) return false;
                            xSubSection.resize(xSub.dwLength);
                            // The header and the start of the record have been read by now. Going
                            // back to dwSub makes the copy begin with the header, as the writers
                            // need it.
                            xIn.Seek(dwSub);
                            return xIn.Read(xSubSection.data(), xSub.dwLength) == xSub.dwLength;
                        }
                    }
                }
                dwSub += xSub.dwLength;
            }
            // The search ends with the first Resources section; later sections are not looked at.
            return false;
        }
        dwPos = dwEnd;
    }
    return false;
}

// On success pszTemp names a temporary file that the caller must delete. On failure it is an empty
// string and no file is left.
bool VZ_Course2::ExtractFallbackTree(const WCHAR* pszFallback, const WCHAR* pszName, WCHAR* pszTemp)
{
    pszTemp[0] = 0;
    std::vector<BYTE> xSub;
    if (!FindFallbackResource(pszFallback, ResourceSection::kTree, pszName, xSub)) return false;
    // The record behind the sub-section's header, its data right behind the record.
    VZ_ResTreeHeader xRecord;
    const size_t uRecord = 12;
    // The smallest possible sub-section is 12 + 552 = 564 bytes. The test must come first, because
    // the copy below reads from fixed places in the buffer.
    if (xSub.size() < uRecord + 552) return false;
    std::memcpy(&xRecord.m_xData, xSub.data() + uRecord + 16, sizeof(xRecord.m_xData));
    // With the offset of 552 demanded below, the data begins at byte 12 + 552 = 564. A tree of
    // 1000 bytes then needs a sub-section of at least 1564.
    const UINT64 uData = uRecord + static_cast<UINT64>(xRecord.m_xData.dwDataOffset);
    if (xRecord.m_xData.dwDataOffset != 552 || xRecord.m_xData.dwDataSize == 0 ||
        uData + xRecord.m_xData.dwDataSize > xSub.size())
        return false;
    if (!CreateTempFileName(pszTemp)) return false;
    VZ_FileStream xOut;
    const bool bOk = xOut.OpenWrite(pszTemp) &&
                     xOut.Write(xSub.data() + uData, xRecord.m_xData.dwDataSize) == xRecord.m_xData.dwDataSize &&
                     xOut.Close();
    if (!bOk) {
        // The half-written stream is given up before its file is deleted, and clearing the name
        // tells the caller that nothing is left to remove.
        xOut.Discard();
        Platform::DeleteFile(pszTemp);
        pszTemp[0] = 0;
    }
    return bOk;
}

// These records store only name and size, so the entry's flags are not kept. A file that is not on
// this disk is left out, as there is no fallback for this kind.
INT VZ_Course2::WriteOtherResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList)
{
    INT n = 0;
    for (const ResourceListEntry& xEntry : xList.Entries(VZ_ResourceList::kFiles)) {
        WCHAR acFile[MAX_PATH];
        std::vector<BYTE> xBytes;
        if (!FindOnDisk(acFile, xEntry.path) || !ReadWholeFile(acFile, xBytes)) continue;
        VZ_ResGenericHeader xRecord;
        SetName(xRecord.m_xData.acName, xEntry.path);
        xRecord.m_xData.dwDataSize = static_cast<DWORD>(xBytes.size());
        n += WriteSubSection(pxStream, ResourceSection::kOther, xRecord, xBytes);
    }
    return n;
}

// Checks the container against dwEnd, the section's end in the file, before trusting its count.
// With 100 bytes behind the first offset, 8 sub-sections of 12 bytes could fit (96) but 9 could
// not (108), so a count of 9 fails at once. The first sub-section that cannot be read ends the
// loop with false.
bool VZ_Course2::ReadResourcesChunk(VZ_FileStream* pxStream, DWORD dwEnd)
{
    FileContainerHeader xContainer;
    if (pxStream->Tell() + 16 > dwEnd || !xContainer.Read(pxStream)) return false;
    // Every sub-section is at least its header.
    if (xContainer.dwFirstSection < pxStream->Tell() || xContainer.dwFirstSection > dwEnd ||
        static_cast<UINT64>(xContainer.dwSectionCount) * 12 > dwEnd - xContainer.dwFirstSection)
        return false;
    if (m_pxProgress) m_pxProgress->BeginStage(10);
    DWORD dwPos = xContainer.dwFirstSection;
    INT iShown = 0;
    bool bOk = true;
    for (DWORD i = 0; i < xContainer.dwSectionCount && bOk; ++i) {
        // Splits the stage into tenths: of 25 sub-sections, number 3 gives 30 / 25 = 1 and number
        // 5 gives 50 / 25 = 2. The 64-bit factor keeps the product from overflowing. A count of 0
        // never enters the loop, so nothing is divided by it.
        const INT iStep = static_cast<INT>(10ull * i / xContainer.dwSectionCount);
        if (m_pxProgress && iStep > iShown) {
            m_pxProgress->SetMessage("Resource");
            iShown = iStep;
        }
        // Each pass seeks from the headers and not from where the last reader stopped. Readers may
        // therefore leave data unread, as happens with skipped sounds and with other files.
        pxStream->Seek(dwPos);
        FileSectionHeader xSub;
        if (!xSub.Read(pxStream, dwEnd)) {
            bOk = false;
            break;
        }
        const DWORD dwSubEnd = dwPos + xSub.dwLength;
        switch (xSub.dwID) {
        case ResourceSection::kTexture:
            bOk = ReadTextureResources(pxStream, dwSubEnd);
            break;
        case ResourceSection::kSound:
            if (!m_bSkipHeavy) bOk = ReadSoundResources(pxStream, dwSubEnd);
            break;
        case ResourceSection::kObject:
            bOk = ReadObjectResources(pxStream, dwSubEnd);
            break;
        case ResourceSection::kTree:
            bOk = ReadTreeResources(pxStream, dwSubEnd);
            break;
        case ResourceSection::kOther:
            bOk = ReadOtherResources(pxStream, dwSubEnd);
            break;
        // A sub-section with an unknown ID is stepped over by its length and is no error.
        default:
            break;
        }
        dwPos = dwSubEnd;
        // A picture or model is decoded whole; its tenth of the stage may not move the shown
        // percentage, so the screen keeps showing between records.
        if (m_pxProgress) m_pxProgress->KeepShowing();
    }
    // Errors leave the loop instead of returning, so the stage begun above is ended on every path.
    if (m_pxProgress) m_pxProgress->EndStage();
    return bOk;
}

bool VZ_Course2::ReadTextureResources(VZ_FileStream* pxStream, DWORD dwSubEnd)
{
    VZ_ResTextureHeader xRecord;
    std::vector<BYTE> xData;
    WCHAR acName[MAX_PATH];
    const PackedRead eRead = ReadPacked(pxStream, dwSubEnd, xRecord, xData, acName);
    // A refused name returns true, so only this picture is lost. A picture the manager cannot
    // create does not fail the load either.
    if (eRead != PackedRead::Ok) return eRead == PackedRead::Refused;
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) {
        VZ_Texture* pxTexture = pxTextures->CreateFromMemory(acName, xData.data(), static_cast<UINT>(xData.size()),
                                                             xRecord.m_xData.dwFlags);
        // Only the cache keeps it: the objects that use it ask by name.
        if (pxTexture) ReleaseTextureRef(pxTexture);
    }
    return true;
}

bool VZ_Course2::ReadSoundResources(VZ_FileStream* pxStream, DWORD dwSubEnd)
{
    VZ_ResSoundHeader xRecord;
    std::vector<BYTE> xData;
    WCHAR acName[MAX_PATH];
    const PackedRead eRead = ReadPacked(pxStream, dwSubEnd, xRecord, xData, acName);
    // Only damage ends it here. The WAV check below comes before the refused case, so a sound with
    // a refused name but wrong data still fails the section.
    if (eRead == PackedRead::Damaged) return false;
    // The data must be a WAV file with wave data (the sound manager checks its chunks).
    if (xData.size() < 12 || std::memcmp(xData.data(), "RIFF", 4) != 0 || std::memcmp(xData.data() + 8, "WAVE", 4) != 0)
        return false;
    if (eRead == PackedRead::Refused) return true;
    VZ_SoundManager* pxSounds = TGlobal<VZ_SoundManager>::Get();
    if (!pxSounds) return true;
    // Unlike a texture or a model, a sound the manager cannot create fails the whole section.
    return pxSounds->CreateFromWaveMemory(acName, xData.data(), static_cast<DWORD>(xData.size()),
                                          xRecord.m_xData.dwFlags) != nullptr;
}

bool VZ_Course2::ReadObjectResources(VZ_FileStream* pxStream, DWORD dwSubEnd)
{
    VZ_ResObjectHeader xRecord;
    std::vector<BYTE> xData;
    WCHAR acName[MAX_PATH];
    const PackedRead eRead = ReadPacked(pxStream, dwSubEnd, xRecord, xData, acName);
    if (eRead != PackedRead::Ok) return eRead == PackedRead::Refused;
    // The model goes in under its full path together with the name from the record. The result is
    // not looked at, so a model that does not load leaves the course loading.
    if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get())
        pxModels->LoadFromImage(acName, xRecord.m_xData.acName, xData.data(), xData.size(), xRecord.m_xData.dwFlags);
    return true;
}

bool VZ_Course2::ReadTreeResources(VZ_FileStream* pxStream, DWORD dwSubEnd)
{
    // Without a tree engine the trees are not drawn: their files are not needed.
    if (!s_xTreeHooks.read) return true;
    const DWORD dwPos = pxStream->Tell();
    // A tree carries several pictures, each decoded whole.
    return dwSubEnd > dwPos && s_xTreeHooks.read(pxStream, dwSubEnd - dwPos, [this] { KeepShowingProgress(); });
}

// Does not read the file's bytes, only notes where they lie in the course file. That is why
// kMaxResourceBytes is not applied here, while the checks on offset and end are the same as in
// ReadRecordAndData.
bool VZ_Course2::ReadOtherResources(VZ_FileStream* pxStream, DWORD dwSubEnd)
{
    VZ_ResGenericHeader xRecord;
    if (!xRecord.Read(pxStream)) return false;
    const DWORD dwData = pxStream->Tell();
    if (xRecord.m_xData.dwDataSize == 0 || xRecord.m_xData.dwDataOffset != static_cast<DWORD>(xRecord.GetSize()) ||
        static_cast<UINT64>(dwData) + xRecord.m_xData.dwDataSize > dwSubEnd)
        return false;
    TerminateField(xRecord.m_xData.acName);
    OtherResource xOther;
    if (!RegisteredName(xOther.acPath, xRecord.m_xData.acName)) {
        LogMessage(u"Course resource refused (name leaves its folder): %s\n", xRecord.m_xData.acName);
        return true;
    }
    xOther.dwOffset = dwData;
    xOther.dwSize = xRecord.m_xData.dwDataSize;
    m_xOtherResources.push_back(xOther);
    // One path serves all entries, so they must come from the same course file. That file has to
    // stay in place and unchanged for as long as OpenEmbeddedFile may be called.
    m_sOtherResourcesFile = pxStream->GetPath();
    return true;
}

// The name must be the full path that RegisteredName produced, since that is what acPath holds. A
// bare file name does not match.
bool VZ_Course2::HasEmbeddedFile(const WCHAR* pszName) const
{
    if (!pszName) return false;
    for (const OtherResource& xOther : m_xOtherResources)
        if (Platform::WideCompareNoCase(xOther.acPath, pszName) == 0) return true;
    return false;
}

// Opens the course file itself, placed at the start of the wanted resource. The caller must close
// it and read no more than *pdwSize bytes, because the rest of the course follows directly. On
// failure it returns null and the size stays 0.
std::FILE* VZ_Course2::OpenEmbeddedFile(const WCHAR* pszName, DWORD* pdwSize) const
{
    if (pdwSize) *pdwSize = 0;
    if (!pszName || m_sOtherResourcesFile.empty()) return nullptr;
    for (const OtherResource& xOther : m_xOtherResources) {
        if (Platform::WideCompareNoCase(xOther.acPath, pszName) != 0) continue;
        std::FILE* pFile = Platform::OpenFile(m_sOtherResourcesFile.c_str(), "rb");
        if (!pFile) return nullptr;
        if (std::fseek(pFile, static_cast<long>(xOther.dwOffset), SEEK_SET) != 0) {
            // The caller gets null here and could not close the file, so it is closed first.
            std::fclose(pFile);
            return nullptr;
        }
        if (pdwSize) *pdwSize = xOther.dwSize;
        return pFile;
    }
    return nullptr;
}
}  // namespace VZR
