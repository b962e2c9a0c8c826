/*
 * Keeps the tees, pins, shot markers, fly-bys and green of one golf hole and derives its lengths,
 * par, label and bounds from them. Guide points run from a tee through the markers in index order
 * to the green or pins, and a curve through them gives the length. Write and Read share one
 * layout, a hole record followed by a container of counted sections. Green and tee boxes are
 * stored by identifier, so they have to be in the registry before Read runs. Records are handed
 * out as pointers into the hole's containers and matched by address.
 */
#include "course/VZ_Hole.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "course/VZ_CourseFormat.h"
#include "course/VZ_Cup.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineControlPt.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"

namespace VZR {
VZ_Hole::VZ_Hole() = default;
VZ_Hole::~VZ_Hole()
{
    DeletePinObjects(nullptr);
    ReleasePinObjects(nullptr);
}

// The tee takes the lowest free number from 1 to 5: with 1 and 3 in use it gets 2. When all five
// are taken it is still added, with number -1.
TeeRecord* VZ_Hole::AddTee(VZ_Line* pxTeeBox)
{
    INT iNumber = -1;
    for (INT n = 1; n <= 5 && iNumber < 0; ++n)
        if (!FindTeeByIndex(n)) iNumber = n;
    m_xTees.push_back({pxTeeBox, 0.0f, iNumber, 3});
    return &m_xTees.back();
}

void VZ_Hole::RemoveTee(const TeeRecord* pxTee)
{
    auto it = std::find_if(m_xTees.begin(), m_xTees.end(), [&](const TeeRecord& t) { return &t == pxTee; });
    if (it != m_xTees.end()) m_xTees.erase(it);
}

TeeRecord* VZ_Hole::FindTee(const VZ_Line* pxTeeBox)
{
    for (TeeRecord& t : m_xTees)
        if (t.pxTeeBox == pxTeeBox) return &t;
    return nullptr;
}

TeeRecord* VZ_Hole::FindTeeByIndex(INT iNumber)
{
    for (TeeRecord& t : m_xTees)
        if (t.iNumber == iNumber) return &t;
    return nullptr;
}

// A new pin gets a new identifier here. Read builds its records directly instead, so a stored pin
// keeps the identifier it was saved with.
PinRecord* VZ_Hole::AddPin(const VZ_Vector3& vPosition)
{
    PinRecord xPin;
    xPin.vPosition = vPosition;
    xPin.xID.Generate();
    m_xPins.push_back(xPin);
    return &m_xPins.back();
}

void VZ_Hole::DeletePin(const PinRecord* pxPin)
{
    for (size_t i = 0; i < m_xPins.size(); ++i)
        if (&m_xPins[i] == pxPin) {
            // The record owns these two objects through plain pointers, so erasing it would not
            // free them. Deleting a null pointer does nothing.
            delete m_xPins[i].pxCup;
            delete m_xPins[i].pxPin;
            m_xPins.erase(m_xPins.begin() + static_cast<std::ptrdiff_t>(i));
            // m_iCurrentPin is a position in m_xPins and has to follow the erase: removing the
            // current pin leaves none chosen, and removing pin 1 while 3 is current makes it 2.
            if (m_iCurrentPin == static_cast<INT>(i)) m_iCurrentPin = -1;
            else if (m_iCurrentPin > static_cast<INT>(i)) --m_iCurrentPin;
            return;
        }
}

ShotMarkerRecord* VZ_Hole::AddShotMarker(const VZ_Vector3& vPosition)
{
    ShotMarkerRecord xMarker;
    xMarker.vPosition = vPosition;
    xMarker.iIndex = static_cast<INT>(m_xShotMarkers.size());
    m_xShotMarkers.push_back(xMarker);
    ShotMarkerRecord& xAdded = m_xShotMarkers.back();
    xAdded.fScale = MarkerSizeForLength(GetGuideLength(), 0.0f);
    return &xAdded;
}

// Closes the gap in the indexes: with 0, 1 and 2 held, deleting 1 turns 2 into 1. GetGuidePoints
// and BuildRouteFrom look only for indexes below the marker count, so a gap would make them miss
// the last marker. A marker with index -1 stands outside the order.
void VZ_Hole::DeleteShotMarker(const ShotMarkerRecord* pxMarker)
{
    for (size_t i = 0; i < m_xShotMarkers.size(); ++i)
        if (&m_xShotMarkers[i] == pxMarker) {
            const INT iIndex = m_xShotMarkers[i].iIndex;
            m_xShotMarkers.erase(m_xShotMarkers.begin() + static_cast<std::ptrdiff_t>(i));
            if (iIndex != -1)
                for (ShotMarkerRecord& m : m_xShotMarkers)
                    if (m.iIndex > iIndex) --m.iIndex;
            return;
        }
}

ShotMarkerRecord* VZ_Hole::FindShotMarker(INT iIndex)
{
    for (ShotMarkerRecord& m : m_xShotMarkers)
        if (m.iIndex == iIndex) return &m;
    return nullptr;
}

void VZ_Hole::RemoveEntity(const VZ_Entity* pxEntity)
{
    if (pxEntity && m_pxGreen == pxEntity) {
        m_pxGreen = nullptr;
        return;
    }
    for (const TeeRecord& t : m_xTees)
        if (t.pxTeeBox == pxEntity) {
            // RemoveTee erases from the container this loop is walking, so the return has to
            // follow at once.
            RemoveTee(&t);
            return;
        }
    if (VZ_FlyByPath* pxPath = VZ_FlyByPath::FindByKey(m_xFlyBys, pxEntity)) VZ_FlyByPath::Remove(m_xFlyBys, pxPath);
}

bool VZ_Hole::IsComplete() const
{
    return !m_xTees.empty() && (m_pxGreen || !m_xPins.empty());
}

VZ_Vector3 VZ_Hole::AveragePinPosition() const
{
    VZ_Vector3 v(0.0f, 0.0f, 0.0f);
    if (m_xPins.empty()) return v;
    for (const PinRecord& p : m_xPins) v = v + p.vPosition;
    return v * (1.0f / static_cast<float>(m_xPins.size()));
}

// Divides by the tees that have a box, not by all tees. With no box at all the result is the
// origin.
VZ_Vector3 VZ_Hole::AverageTeePosition() const
{
    VZ_Vector3 v(0.0f, 0.0f, 0.0f);
    UINT n = 0;
    for (const TeeRecord& t : m_xTees)
        if (t.pxTeeBox) {
            v = v + t.pxTeeBox->GetCentroid();
            ++n;
        }
    return n ? v * (1.0f / static_cast<float>(n)) : v;
}

// Needs at least one pin and one tee, or xOut stays empty and the result is false. The green does
// not widen the box.
bool VZ_Hole::GetBounds(VZ_AABB& xOut) const
{
    xOut.Reset();
    if (m_xPins.empty() || m_xTees.empty()) return false;
    for (const PinRecord& p : m_xPins) xOut.AddPoint(p.vPosition);
    for (const TeeRecord& t : m_xTees)
        if (t.pxTeeBox) {
            const VZ_AABB xBox = t.pxTeeBox->GetOwnBounds();
            xOut.AddPoint(xBox.m_vMin);
            xOut.AddPoint(xBox.m_vMax);
        }
    for (const ShotMarkerRecord& m : m_xShotMarkers) xOut.AddPoint(m.vPosition);
    return !xOut.IsEmptyX();
}

// A length equal to a limit belongs to the higher par. 200 gives 3, 300 gives 4 and 450 gives 5; a
// hole without a guide line has length 0 and gives 3.
INT VZ_Hole::ParFromLength(double dLength)
{
    if (dLength < 229.05718994140625) return 3;
    if (dLength < 430.2251892089844) return 4;
    return 5;
}

INT VZ_Hole::GetPar() const
{
    if (m_iPar != -1) return m_iPar;
    return ParFromLength(GetGuideLength());
}

void VZ_Hole::GetLabel(INT iCapacity, WCHAR* pszText) const
{
    if (!pszText || iCapacity <= 0) return;
    static constexpr DWORD kRangeLabels[] = {1000994, 1000996, 1000998};  // "DR", "CR", "PR"
    if (m_iPracticeKind == 0) {
        Platform::FormatWideBuffer(pszText, static_cast<size_t>(iCapacity), u"%d", m_iNumber);
    } else if (m_iPracticeKind >= 1 && m_iPracticeKind <= 3) {
        const WCHAR* pszLabel = GetUIString(kRangeLabels[m_iPracticeKind - 1]);
        INT i = 0;
        // One place is kept for the closing 0, so a capacity of 3 copies at most two characters. A
        // null label gives an empty text.
        for (; i + 1 < iCapacity && pszLabel && pszLabel[i]; ++i) pszText[i] = pszLabel[i];
        pszText[i] = 0;
    }
}

// The outer loop goes by index because markers need not be stored in order, for instance after
// Read. If an index is repeated the first one stored counts, and -1 is left out. Without a tee box
// or a far end the list is empty. The green is preferred to the pins as the end, the other way
// round from BuildRouteFrom.
std::vector<VZ_Vector3> VZ_Hole::GetGuidePoints(const TeeRecord* pxTee) const
{
    std::vector<VZ_Vector3> xPoints;
    if (!pxTee || !pxTee->pxTeeBox) return xPoints;
    xPoints.push_back(pxTee->pxTeeBox->GetCentroid());
    for (INT i = 0; i < static_cast<INT>(m_xShotMarkers.size()); ++i)
        for (const ShotMarkerRecord& m : m_xShotMarkers)
            if (m.iIndex == i) {
                xPoints.push_back(m.vPosition);
                break;
            }
    if (m_pxGreen) xPoints.push_back(m_pxGreen->GetCentroid());
    else if (!m_xPins.empty()) xPoints.push_back(AveragePinPosition());
    else xPoints.clear();
    return xPoints;
}

// Every point is a control point: a line reduced from the points, as a stroke is, would drop a
// shot marker that bends the hole by less than its turn threshold.
std::unique_ptr<VZ_Hybrid> VZ_Hole::OpenLineThrough(const std::vector<VZ_Vector3>& xPoints)
{
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = static_cast<UINT>(xPoints.size());
    xParams.m_iClosed = 0;
    xParams.m_iFilled = 0;
    xParams.m_uSegmentSteps = 8;
    xParams.m_iCanAddRemove = 0;
    xParams.m_iCanMove = 0;
    // Kept for the hole's life: no device buffers that a device reset would find held.
    xParams.m_iDrawable = 0;
    auto pxLine = std::make_unique<VZ_Hybrid>(nullptr, xParams);
    VZ_LineControlPt* pxPoint = pxLine->GetFirstControlPoint();
    for (UINT i = 0; i < pxLine->GetControlPointCount() && pxPoint; ++i, pxPoint = pxPoint->m_pxNext)
        pxPoint->SetPosition(xPoints[i]);
    pxLine->Rebuild(1);
    return pxLine;
}

namespace {
// Fewer than two points make no line. The temporary line lives until the end of the statement,
// long enough for GetLength, and is then freed.
float LengthThrough(const std::vector<VZ_Vector3>& xPoints)
{
    return xPoints.size() < 2 ? 0.0f : VZ_Hole::OpenLineThrough(xPoints)->GetLength();
}
}  // namespace

float VZ_Hole::GetLength(INT iTeeNumber) const
{
    const TeeRecord* pxTee = const_cast<VZ_Hole*>(this)->FindTeeByIndex(iTeeNumber);
    return pxTee ? LengthThrough(GetGuidePoints(pxTee)) : 0.0f;
}

// The route always has a start and an end; without pins or a green there is no end and the result
// is null. Distances ignore height: from a position 150 from the end, the distance rule drops a
// marker at 220 and keeps one at 90.
std::unique_ptr<VZ_Hybrid> VZ_Hole::BuildRouteFrom(const VZ_Vector3& vPosition, bool bFollowGuide) const
{
    if (m_xPins.empty() && !m_pxGreen) return nullptr;
    const VZ_Vector3 vEnd = (!m_xPins.empty() || !m_pxGreen) ? AveragePinPosition() : m_pxGreen->GetCentroid();
    const float fReach = std::hypot(vEnd.x - vPosition.x, vEnd.z - vPosition.z);
    // Along the guide line a marker is ahead when it lies further along the curve than the
    // position, however near the pin it stands; otherwise when it is nearer the end.
    const VZ_Hybrid* pxGuide = bFollowGuide ? GetGuideLine() : nullptr;
    // Follows pxGuide without a test, so both uses below check it first and fall back when there
    // is no guide line.
    const auto AlongGuide = [pxGuide](const VZ_Vector3& v) {
        return pxGuide->NearestPointOnCurve(v, nullptr, nullptr, nullptr, nullptr);
    };
    const float fFrom = pxGuide ? AlongGuide(vPosition) : 0.0f;
    std::vector<VZ_Vector3> xPoints{vPosition};
    for (INT i = 0; i < static_cast<INT>(m_xShotMarkers.size()); ++i)
        for (const ShotMarkerRecord& m : m_xShotMarkers)
            if (m.iIndex == i) {
                const bool bAhead = pxGuide ? AlongGuide(m.vPosition) > fFrom
                                            : std::hypot(vEnd.x - m.vPosition.x, vEnd.z - m.vPosition.z) < fReach;
                if (bAhead) xPoints.push_back(m.vPosition);
                break;
            }
    xPoints.push_back(vEnd);
    return OpenLineThrough(xPoints);
}

float VZ_Hole::GetGuideLength() const
{
    return GetGuideLine() ? m_fGuideLength : 0.0f;
}

// Grows evenly from 0.1 at length 10 to 4.0 at length 200: a length of 105 gives 0.1 + 3.9 * 95 /
// 190 = 2.05. Without a length the size is a hundredth of the course radius, so a radius of 150
// gives 1.5, and the clamp bounds that too.
float VZ_Hole::MarkerSizeForLength(float fLength, float fCourseRadius)
{
    float s;
    // Written as a negation so that a NaN also counts as no length.
    if (!(fLength > 0.0f)) s = 0.01f * fCourseRadius;
    else if (fLength < 10.0f) s = 0.1f;
    else if (fLength > 200.0f) s = 4.0f;
    else s = 0.1f + 3.9f * (fLength - 10.0f) / 190.0f;
    return std::clamp(s, 0.1f, 4.0f);
}

// Tries the difficulties in order of preference and picks among the pins of the first one that has
// any. Choice 2 tries 2, 1, 0; a choice outside 0 to 2 is tried first, then 1 and 2. If nothing
// matches, no pin is current.
void VZ_Hole::ChoosePin(INT iChoice, INT iRandom)
{
    m_iCurrentPin = -1;
    if (m_xPins.empty()) return;
    INT aiOrder[3] = {iChoice, 1, 2};
    if (iChoice == 0) aiOrder[0] = 0, aiOrder[1] = 1, aiOrder[2] = 2;
    else if (iChoice == 1) aiOrder[0] = 1, aiOrder[1] = 0, aiOrder[2] = 2;
    else if (iChoice == 2) aiOrder[0] = 2, aiOrder[1] = 1, aiOrder[2] = 0;
    for (INT iDifficulty : aiOrder) {
        std::vector<INT> xMatching;
        for (size_t i = 0; i < m_xPins.size(); ++i)
            if (m_xPins[i].iDifficulty == iDifficulty) xMatching.push_back(static_cast<INT>(i));
        if (xMatching.empty()) continue;
        // With three matches, 7 picks position 1. A negative iRandom leaves a remainder of zero or
        // less, which becomes 0.
        INT r = iRandom % static_cast<INT>(xMatching.size());
        if (r < 0) r = 0;
        m_iCurrentPin = xMatching[static_cast<size_t>(r)];
        return;
    }
}

// --- File -------------------------------------------------------------------------------------

namespace {
void WriteRecordSection(VZ_FileStream* pxStream, DWORD dwID, VZ_SaveData& xRecord)
{
    const DWORD dwStart = WriteSectionStart(pxStream, dwID);
    xRecord.Write(pxStream);
    WriteSectionEnd(pxStream, dwStart, dwID);
}

// Copies all n units, so both buffers have to hold that many, and forces the closing 0, which a
// text read from a file may lack.
void CopyField(WCHAR* pxOut, const WCHAR* pxIn, size_t n)
{
    std::memcpy(pxOut, pxIn, n * sizeof(WCHAR));
    pxOut[n - 1] = 0;
}
}  // namespace

bool VZ_Hole::Write(VZ_FileStream* pxStream) const
{
    VZ_Hole2_SaveData xHole;
    if (m_pxGreen) xHole.m_xData.xGreenID = m_pxGreen->GetID();
    CopyField(xHole.m_xData.acName, m_acName, 128);
    CopyField(xHole.m_xData.acDescription, m_acDescription, 256);
    xHole.m_xData.iNumber = m_iNumber;
    xHole.m_xData.iPar = m_iPar;
    xHole.m_xData.iPracticeKind = m_iPracticeKind;
    xHole.Write(pxStream);

    const DWORD dwContainer = WriteContainerStart(pxStream);
    // Read walks exactly this many sections, so each one written has to be counted. Two tees,
    // three pins, the two descriptions and one marker make 8, plus the number VZ_FlyByPath::Write
    // returns.
    DWORD dwCount = 0;
    for (const TeeRecord& t : m_xTees) {
        VZ_TeeData_SaveData xTee;
        if (t.pxTeeBox) xTee.m_xData.xTeeBoxID = t.pxTeeBox->GetID();
        xTee.m_xData.fValue = t.fValue;
        xTee.m_xData.iNumber = t.iNumber;
        WriteRecordSection(pxStream, HoleSection::kTee, xTee);
        ++dwCount;
    }
    for (const PinRecord& p : m_xPins) {
        VZ_PinData_SaveData xPin;
        xPin.m_xData.afPosition[0] = p.vPosition.x;
        xPin.m_xData.afPosition[1] = p.vPosition.y;
        xPin.m_xData.afPosition[2] = p.vPosition.z;
        xPin.m_xData.xPinID = p.xID;
        xPin.m_xData.iDifficulty = p.iDifficulty;
        WriteRecordSection(pxStream, HoleSection::kPin, xPin);
        ++dwCount;
    }
    dwCount += static_cast<DWORD>(VZ_FlyByPath::Write(pxStream, m_xFlyBys));
    VZ_PinDesc_SaveData xPinDesc;
    xPinDesc.m_xData = m_xPinDesc;
    WriteRecordSection(pxStream, HoleSection::kPinDesc, xPinDesc);
    VZ_FlagDesc_SaveData xFlagDesc;
    xFlagDesc.m_xData = m_xFlagDesc;
    xFlagDesc.m_xData.acTexture[259] = 0;
    WriteRecordSection(pxStream, HoleSection::kFlagDesc, xFlagDesc);
    dwCount += 2;
    for (const ShotMarkerRecord& m : m_xShotMarkers) {
        VZ_ShotMarkerData_SaveData xMarker;
        xMarker.m_xData = {{m.vPosition.x, m.vPosition.y, m.vPosition.z}, m.iIndex, m.fScale};
        WriteRecordSection(pxStream, HoleSection::kShotMarker, xMarker);
        ++dwCount;
    }
    return WriteContainerEnd(pxStream, dwContainer, dwCount) && !pxStream->HasError();
}

// dwEnd is the end of the hole's own section. Records are added to those already held, so Read
// expects a fresh hole, and after a false result the hole keeps whatever was read up to then.
bool VZ_Hole::Read(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    VZ_Hole2_SaveData xHole;
    if (!xHole.Read(pxStream)) return false;
    if (!xHole.m_xData.xGreenID.IsNull() && pxRegistry)
        m_pxGreen = dynamic_cast<VZ_Line*>(VZ_EntityRegistry::FindByID(pxRegistry, xHole.m_xData.xGreenID));
    CopyField(m_acName, xHole.m_xData.acName, 128);
    CopyField(m_acDescription, xHole.m_xData.acDescription, 256);
    m_iNumber = xHole.m_xData.iNumber;
    m_iPar = xHole.m_xData.iPar;
    m_iPracticeKind = xHole.m_xData.iPracticeKind;

    FileContainerHeader xContainer;
    if (!xContainer.Read(pxStream)) return false;
    // The sections must follow the header inside the hole's section: a pointer backwards
    // could make the holes reader walk the same bytes for ever.
    DWORD dwPos = xContainer.dwFirstSection;
    if (dwPos < pxStream->Tell() || dwPos > dwEnd) return false;
    for (DWORD i = 0; i < xContainer.dwSectionCount; ++i) {
        // Each section is found from the length of the one before, so it does not matter where
        // that record's own read stopped.
        pxStream->Seek(dwPos);
        FileSectionHeader xSection;
        if (!xSection.Read(pxStream, dwEnd)) return false;
        const DWORD dwSectionEnd = dwPos + xSection.dwLength;
        switch (xSection.dwID) {
        case HoleSection::kTee: {
            VZ_TeeData_SaveData xTee;
            if (!xTee.Read(pxStream) || xTee.GetVersion() < 2) return false;
            // This leaves the switch, not the loop: a tee whose box has no identifier or cannot be
            // found is left out and the hole still loads, while a record version below 2 fails the
            // whole hole.
            if (xTee.m_xData.xTeeBoxID.IsNull()) break;
            auto* pxBox = pxRegistry
                              ? dynamic_cast<VZ_Line*>(VZ_EntityRegistry::FindByID(pxRegistry, xTee.m_xData.xTeeBoxID))
                              : nullptr;
            if (!pxBox) break;
            TeeRecord* pxRecord = AddTee(pxBox);
            pxRecord->fValue = xTee.m_xData.fValue;
            pxRecord->iNumber = xTee.m_xData.iNumber;
            break;
        }
        case HoleSection::kPin: {
            VZ_PinData_SaveData xPin;
            if (!xPin.Read(pxStream)) return false;
            PinRecord xRecord;
            xRecord.vPosition = {xPin.m_xData.afPosition[0], xPin.m_xData.afPosition[1], xPin.m_xData.afPosition[2]};
            xRecord.xID = xPin.m_xData.xPinID;
            xRecord.iDifficulty = xPin.m_xData.iDifficulty;
            m_xPins.push_back(xRecord);
            break;
        }
        case HoleSection::kFlyBy:
            if (!VZ_FlyByPath::Read(m_xFlyBys, pxStream, pxRegistry, dwSectionEnd)) return false;
            break;
        case HoleSection::kPinDesc: {
            VZ_PinDesc_SaveData xPinDesc;
            if (!xPinDesc.Read(pxStream)) return false;
            m_xPinDesc = xPinDesc.m_xData;
            break;
        }
        case HoleSection::kFlagDesc: {
            VZ_FlagDesc_SaveData xFlagDesc;
            if (!xFlagDesc.Read(pxStream)) return false;
            m_xFlagDesc = xFlagDesc.m_xData;
            m_xFlagDesc.acTexture[259] = 0;
            break;
        }
        case HoleSection::kShotMarker: {
            VZ_ShotMarkerData_SaveData xMarker;
            if (!xMarker.Read(pxStream)) return false;
            ShotMarkerRecord xRecord;
            xRecord.vPosition = {xMarker.m_xData.afPosition[0], xMarker.m_xData.afPosition[1],
                                 xMarker.m_xData.afPosition[2]};
            xRecord.iIndex = xMarker.m_xData.iIndex;
            xRecord.fScale = xMarker.m_xData.fScale;
            m_xShotMarkers.push_back(xRecord);
            break;
        }
        default:
            // An unknown section fails the hole and is not skipped, so a new section kind needs a
            // case here.
            return false;
        }
        dwPos = dwSectionEnd;
    }
    // Leaves the stream just behind the last section, wherever that section's own read stopped.
    pxStream->Seek(dwPos);
    return true;
}
// Takes the farthest distance of the hole's parts from xLine, seen from above, and multiplies it
// by 2.5. The start value of 20 sets a floor: with nothing farther out the result is 50, and a
// farthest point at 30 gives 75. A pin counts only while it has a pin object.
float VZ_Hole::GetFocusBandHalfWidth(const VZ_Line& xLine) const
{
    double fFarthest = 20.0;
    VZ_Vector2 vNearest;
    auto consider = [&](float x, float z) {
        const double d = xLine.NearestPoint(VZ_Vector2(x, z), vNearest);
        if (d > fFarthest) fFarthest = d;
    };
    auto considerLine = [&](const VZ_Line* pxLine) {
        if (pxLine == nullptr) return;
        const VZ_LinePoint* p = pxLine->GetFirstPoint();
        // The point count bounds the walk as well as the null test, so it also ends where the
        // points are linked in a ring.
        for (UINT i = 0; i < pxLine->GetPointCount() && p != nullptr; ++i, p = p->next) consider(p->x, p->z);
    };
    for (const PinRecord& xPin : m_xPins)
        if (xPin.pxPin != nullptr) consider(xPin.vPosition.x, xPin.vPosition.z);
    for (const TeeRecord& xTee : m_xTees) considerLine(xTee.pxTeeBox);
    considerLine(m_pxGreen);
    return static_cast<float>(fFarthest * 2.5);
}

}  // namespace VZR
