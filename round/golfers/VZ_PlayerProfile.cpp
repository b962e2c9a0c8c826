/*
 * Reads and writes player files, which hold one section per record, and supplies the default
 * picture. Each reader goes through WalkSections, which hands every section to a callback that
 * picks the types it wants and reads them with ReadRecord or ReadPicture, both bounded by the
 * section's end. Save chooses the path and sets the picture size, then WriteFile writes the
 * sections in a fixed order. Image.PictureSize has to match PictureBytes whenever the file is
 * written. FilePath decides whether a save goes to a known file or a newly named one.
 */
#include "round/golfers/VZ_PlayerProfile.h"

#include <algorithm>
#include <functional>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_PictureTexture.h"

namespace VZR {

namespace {

// Stop and Fail both end the walk early, but WalkSections reports Stop as success.
enum class WalkStep { Next, Stop, Fail };

// Walks the sections of the container that opens the stream. False on a damaged container
// or section header, or when visit fails; true when every section was visited or visit
// stopped the walk. visit gets the section's header and the offset just past the section.
bool WalkSections(VZ_FileStream& stream, const std::function<WalkStep(const FileSectionHeader&, DWORD end)>& visit)
{
    FileContainerHeader container;
    if (!container.Read(&stream)) {
        return false;
    }
    DWORD position = container.dwFirstSection;
    for (DWORD i = 0; i < container.dwSectionCount; ++i) {
        // Seeking for each section frees visit from having to consume it: it may read nothing, a
        // part or the whole record, and the next header is still found.
        stream.Seek(position);
        FileSectionHeader section;
        if (!section.Read(&stream)) {
            return false;
        }
        // The length includes the section's own 12-byte header. A section at 16 with a 120-byte
        // record has length 132 and ends at 148.
        const DWORD end = position + section.dwLength;
        const WalkStep step = visit(section, end);
        if (step == WalkStep::Fail) {
            return false;
        }
        if (step == WalkStep::Stop) {
            return true;
        }
        position = end;
    }
    return true;
}

// Reads a record that must lie inside its section.
bool ReadRecord(VZ_FileStream& stream, VZ_SaveData& record, DWORD sectionEnd)
{
    // The bound is tested after the read, so record may already have changed when this returns
    // false.
    return record.Read(&stream) && stream.Tell() <= sectionEnd;
}

// The picture bytes behind a PIMG record; refused when the size does not fit in the section.
bool ReadPicture(VZ_FileStream& stream, VZ_PlayerDataImage& image, DWORD sectionEnd, std::vector<BYTE>& bytes)
{
    if (!ReadRecord(stream, image, sectionEnd)) {
        return false;
    }
    // Cannot wrap below zero, because ReadRecord has made sure that the stream stands at or before
    // sectionEnd.
    const DWORD available = sectionEnd - stream.Tell();
    // The sign is tested before the cast, which would turn -1 into 4294967295. Both tests come
    // before the buffer is allocated from this size.
    if (image.PictureSize < 0 || static_cast<DWORD>(image.PictureSize) > available) {
        return false;
    }
    std::vector<BYTE> picture(static_cast<size_t>(image.PictureSize));
    const DWORD size = static_cast<DWORD>(picture.size());
    // The section length is itself read from the file and may promise more than is there, so a
    // short read still fails. A size of zero skips the read and gives an empty picture.
    if (size > 0 && stream.Read(picture.data(), size) != size) {
        return false;
    }
    // The caller's bytes are replaced only once the whole picture has been read.
    bytes = std::move(picture);
    return true;
}

// The trailing bytes go between the record and the section's end, so the section length covers
// them: 12 + 20 + 11 = 43 for a picture of 11 bytes.
bool WriteSection(VZ_FileStream& stream, DWORD id, VZ_SaveData& record, const std::vector<BYTE>* trailing)
{
    const DWORD start = WriteSectionStart(&stream, id);
    // WriteSectionStart returns the value that WriteSectionEnd needs, not a success flag, so a
    // failure there is seen through HasError.
    if (stream.HasError() || !record.Write(&stream)) {
        return false;
    }
    if (trailing && !trailing->empty()) {
        const DWORD size = static_cast<DWORD>(trailing->size());
        if (stream.Write(trailing->data(), size) != size) {
            return false;
        }
    }
    return WriteSectionEnd(&stream, start, id);
}

}  // namespace

VZ_PlayerProfile::VZ_PlayerProfile() = default;

void VZ_PlayerProfile::Reset()
{
    Loaded = 0;
    // With an empty path the next Save names a new file instead of writing over the one loaded
    // before.
    FilePath[0] = 0;
    Personal.SetDefaults();
    CharacterData.SetDefaults();
    Clubs.SetDefaults();
    BallData.SetDefaults();
    Stats.Reset();
    // Must come before SetDefaultPicture, which keeps the current picture when it fails. Otherwise
    // the previous player's picture would survive the reset.
    ReleasePicture();
    SetDefaultPicture();
}

void VZ_PlayerProfile::SetDefaultPicture()
{
    // The picture held so far stays when the default one cannot be made.
    WCHAR path[MAX_PATH] = {};
    Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\CreatePlayer\\Def.tga", GetDataRootFolder());
    VZ_FileStream stream;
    if (!stream.OpenRead(path)) {
        return;
    }
    const DWORD size = stream.GetFileSize();
    // Checked before the buffer is allocated, so an empty or oversized file costs nothing.
    if (size == 0 || size > PictureTexture::kMaxPictureBytes) {
        return;
    }
    std::vector<BYTE> file(size);
    if (stream.Read(file.data(), size) != size) {
        return;
    }
    // The file is decoded into a texture and then encoded again as DDS, the form in which
    // PictureBytes holds a picture.
    IDirect3DTexture9* texture = PictureTexture::Create(file.data(), file.size(), kPictureWidth, kPictureHeight);
    if (!texture) {
        return;
    }
    ID3DXBuffer* dds = nullptr;
    if (SUCCEEDED(D3DXSaveTextureToFileInMemory(&dds, D3DXIFF_DDS, texture, nullptr)) && dds) {
        const BYTE* start = static_cast<const BYTE*>(dds->GetBufferPointer());
        // Copied, because the buffer is released below.
        PictureBytes.assign(start, start + dds->GetBufferSize());
        PictureBytes.shrink_to_fit();
        Image.PictureSize = static_cast<INT>(PictureBytes.size());
        dds->Release();
    }
    // Stands outside the branch above so that the texture is released whether or not the encoding
    // worked.
    texture->Release();
}

// Finds out by making a texture from the bytes and releasing it at once, so each call costs a full
// decode. Any failure to create the texture counts as unusable.
bool VZ_PlayerProfile::HasUsablePicture() const
{
    if (PictureBytes.empty()) {
        return false;
    }
    IDirect3DTexture9* texture =
        PictureTexture::Create(PictureBytes.data(), PictureBytes.size(), kPictureWidth, kPictureHeight);
    if (!texture) {
        return false;
    }
    texture->Release();
    return true;
}

void VZ_PlayerProfile::ReleasePicture()
{
    PictureBytes.clear();
    // clear() alone keeps the capacity, so this asks for the memory back.
    PictureBytes.shrink_to_fit();
    Image.PictureSize = 0;
}

std::u16string VZ_PlayerProfile::PlayersFolder()
{
    return MakeDataPath(u"Sys\\Players");
}

// --- Reading -----------------------------------------------------------------------------------

bool VZ_PlayerProfile::ReadSections(VZ_FileStream& stream)
{
    // Records are read straight into the members. A type that the file lacks leaves its member as
    // it was, and a type that occurs twice ends with the later one.
    return WalkSections(stream, [this, &stream](const FileSectionHeader& section, DWORD end) {
        bool ok = true;
        switch (section.dwID) {
        case kSectionPersonal:
            ok = ReadRecord(stream, Personal, end);
            break;
        case kSectionImage:
            ok = ReadPicture(stream, Image, end, PictureBytes);
            break;
        case kSectionCharacter:
            ok = ReadRecord(stream, CharacterData, end);
            break;
        case kSectionClubs:
            ok = ReadRecord(stream, Clubs, end);
            break;
        case kSectionBall:
            ok = ReadRecord(stream, BallData, end);
            break;
        case kSectionStats:
            ok = ReadRecord(stream, Stats, end);
            break;
        // An unknown type leaves ok true, so the walk goes on behind it.
        default:
            break;
        }
        return ok ? WalkStep::Next : WalkStep::Fail;
    });
}

bool VZ_PlayerProfile::Load(const WCHAR* path, bool withPicture)
{
    VZ_FileStream stream;
    if (!path || !stream.OpenRead(path)) {
        return false;
    }
    if (!ReadSections(stream)) {
        return false;
    }
    // The path and the Loaded flag are set only after every section was read, so a refused file
    // does not become the profile's file.
    Platform::WideCopy(FilePath, MAX_PATH, path);
    Loaded = 1;
    // The picture's texture is made from PictureBytes by the drawing code; a file without a
    // picture that makes one shows the default picture.
    if (withPicture && !HasUsablePicture()) {
        SetDefaultPicture();
    }
    return true;
}

bool VZ_PlayerProfile::ReadPersonal(VZ_FileStream* stream, VZ_PlayerDataPersonal& record)
{
    if (!stream) {
        return false;
    }
    bool found = false;
    const bool walked = WalkSections(*stream, [&](const FileSectionHeader& section, DWORD end) {
        if (section.dwID != kSectionPersonal) {
            return WalkStep::Next;
        }
        found = ReadRecord(*stream, record, end);
        return found ? WalkStep::Stop : WalkStep::Fail;
    });
    // Both are needed: a well-formed file without a personal section is walked to its end
    // successfully but yields nothing.
    return walked && found;
}

bool VZ_PlayerProfile::ReadPictureBytes(const WCHAR* path, std::vector<BYTE>& bytes)
{
    VZ_FileStream stream;
    if (!path || !stream.OpenRead(path)) {
        return false;
    }
    // Serves only to learn the picture's size and is then dropped.
    VZ_PlayerDataImage image;
    bool found = false;
    const bool walked = WalkSections(stream, [&](const FileSectionHeader& section, DWORD end) {
        if (section.dwID != kSectionImage) {
            return WalkStep::Next;
        }
        found = ReadPicture(stream, image, end, bytes);
        return found ? WalkStep::Stop : WalkStep::Fail;
    });
    return walked && found && !bytes.empty();
}

// Walks on past the statistics, so damage in a later section header also fails the call, unlike in
// ReadPersonal. A file without statistics succeeds and leaves profile.Stats unchanged.
bool VZ_PlayerProfile::LoadStats(VZ_PlayerProfile& profile, const WCHAR* path)
{
    VZ_FileStream stream;
    if (!path || !stream.OpenRead(path)) {
        return false;
    }
    const bool walked = WalkSections(stream, [&](const FileSectionHeader& section, DWORD end) {
        if (section.dwID != kSectionStats) {
            return WalkStep::Next;
        }
        return ReadRecord(stream, profile.Stats, end) ? WalkStep::Next : WalkStep::Fail;
    });
    if (!walked) {
        return false;
    }
    Platform::WideCopy(profile.FilePath, MAX_PATH, path);
    profile.Loaded = 1;
    return true;
}

int VZ_PlayerProfile::PlayerFileCount()
{
    return CountFiles(PlayersFolder().c_str(), u"PLR");
}

// --- Writing -----------------------------------------------------------------------------------

bool VZ_PlayerProfile::MakeFileName(WCHAR* path) const
{
    // The name may fill all 16 units of its field without a terminator.
    constexpr size_t kNameLength = sizeof(Personal.Name) / sizeof(WCHAR);
    WCHAR name[kNameLength + 1] = {};
    std::copy_n(Personal.Name, Platform::WideLengthBounded(Personal.Name, kNameLength), name);
    WCHAR compact[kNameLength + 1] = {};
    WCHAR base[kNameLength + 1] = {};
    // For example "Al B:c" becomes "AlBc" after both steps, and the first file is ALBC_00000.PLR.
    StripWhitespaceW(compact, name);
    StripInvalidFileNameChars(base, compact);
    return MakeNumberedFileName(path, PlayersFolder().c_str(), base, u"PLR");
}

bool VZ_PlayerProfile::WriteFile(const WCHAR* path)
{
    VZ_FileStream stream;
    if (!stream.OpenWrite(path)) {
        LogMissingFile(path);
        return false;
    }
    const bool hasPicture = !PictureBytes.empty();
    const DWORD start = WriteContainerStart(&stream);
    bool ok = !stream.HasError();
    DWORD sections = 0;
    // After the first failure the remaining calls do nothing, so the sequence below needs no
    // checks. The count goes into the container's end: 5 without a picture, 6 with one.
    auto section = [&](DWORD id, VZ_SaveData& record, const std::vector<BYTE>* trailing) {
        if (ok) {
            ok = WriteSection(stream, id, record, trailing);
            ++sections;
        }
    };
    section(kSectionPersonal, Personal, nullptr);
    if (hasPicture) {
        section(kSectionImage, Image, &PictureBytes);
    }
    section(kSectionCharacter, CharacterData, nullptr);
    section(kSectionClubs, Clubs, nullptr);
    section(kSectionBall, BallData, nullptr);
    section(kSectionStats, Stats, nullptr);
    ok = ok && WriteContainerEnd(&stream, start, sections);
    if (!ok) {
        // Drops what was written so far, so a file already at this path stays as it was.
        stream.Discard();
        return false;
    }
    // The result of Close counts too: the save has succeeded only if this step does.
    return stream.Close();
}

bool VZ_PlayerProfile::Save()
{
    const std::u16string folder = PlayersFolder();
    CreateFolder(folder.c_str());

    WCHAR path[MAX_PATH] = {};
    // A profile that has a file keeps it, even when the player's name has changed since.
    if (FilePath[0] != 0) {
        Platform::WideCopy(path, MAX_PATH, FilePath);
    } else if (!MakeFileName(path)) {
        return false;
    }

    // The picture record is written with the size of the bytes that follow it; on failure
    // the profile keeps the size it had.
    const INT oldPictureSize = Image.PictureSize;
    Image.PictureSize = static_cast<INT>(PictureBytes.size());
    if (!WriteFile(path)) {
        Image.PictureSize = oldPictureSize;
        // The path written to (the user's folder), not the game's name for it.
        LogMessage(u"   Failed to save player file: %s\n",
                   Platform::ToUtf16(Platform::ToNativeWritePath(path, false)).c_str());
        return false;
    }
    // Set only on success, so after a failed first save the profile still counts as new and the
    // next Save names a file again.
    Platform::WideCopy(FilePath, MAX_PATH, path);
    return true;
}

}  // namespace VZR
