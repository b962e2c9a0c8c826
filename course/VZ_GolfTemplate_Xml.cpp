// The XML form of a surface template:
//
// <?xml version="1.0" ?>
// <Template Version="3" Name="Green" UID="seconds-ms-serial-{GUID}">
//     <Texture Translucency="0" Colour="-1">Green.png</Texture>
//     <CollisionSound>GOLFBALL\[VZR] SHORTGRASSHIT.WAV</CollisionSound>
//     <FootStepSound>FOOTSTEPS\[VZR] FOOTSTEPSGRASSL.WAV</FootStepSound>
//     <BlendEdges On="1" Distance="0.400000" Variance="0.500000">Default Blend.tga</BlendEdges>
//     <SurfaceProperties KineticFriction=".." CoR=".." MinPower=".." MaxPower=".."
//         SpinPurchase=".." Rolling=".." Softness=".." CollisionScalar=".."
//         AngularCollisionScalar=".." CompressionScalar=".."></SurfaceProperties>
//     <SurfacePropertiesSoft ...></SurfacePropertiesSoft>   (read from version 2 on)
//     <SurfacePropertiesDry ...></SurfacePropertiesDry>     (read from version 2 on)
//     <LieText>Green</LieText>
//     <HazardMarkers On="0" Height=".." Width=".." Spacing="..">texture</HazardMarkers>
//     <Cladding On="0" Angle=".." Width="..">texture</Cladding>
//     <HoleSpline Type="8" Feature="3"></HoleSpline>   (Playable="0" before version 3: out of bounds)
// </Template>
//
// Reading: integer attributes of a present element read as 0 when absent; float attributes
// keep the field's value when absent; an element's text replaces its field only when the element
// is present, and an empty element empties it (a surface painted in its colour has no texture).

#include <cstdio>
#include <string>

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "foundation/VZ_XmlValues.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

struct VariantKey {
    const char* name;
    float SurfaceProperties::*field;
};

// The attribute order of the XML form (and of the stored soft and dry variants).
const VariantKey kVariantKeys[] = {
    {"KineticFriction", &SurfaceProperties::KineticFriction},
    {"CoR", &SurfaceProperties::CoR},
    {"MinPower", &SurfaceProperties::MinPower},
    {"MaxPower", &SurfaceProperties::MaxPower},
    {"SpinPurchase", &SurfaceProperties::SpinPurchase},
    {"Rolling", &SurfaceProperties::Rolling},
    {"Softness", &SurfaceProperties::Softness},
    {"CollisionScalar", &SurfaceProperties::CollisionScalar},
    {"AngularCollisionScalar", &SurfaceProperties::AngularCollisionScalar},
    {"CompressionScalar", &SurfaceProperties::CompressionScalar},
};

// An integer attribute of a present element; absent reads as 0.
INT IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    XmlGetIntAttribute(element, name, &value);
    return value;
}

// The text of a present element into the field, empty when the element holds none; the element,
// or null when it is absent and the field keeps its value.
const TiXmlElement* ReadText(const TiXmlElement* root, const char* name, WCHAR* field, int length)
{
    const TiXmlElement* element = XmlGetString(root, name, field, length);
    if (element && !XmlGetText(element)) field[0] = 0;
    return element;
}

void ReadVariant(const TiXmlElement* root, const char* name, SurfaceProperties& variant)
{
    const TiXmlElement* element = root->FirstChildElement(name);
    if (!element) return;
    for (const VariantKey& key : kVariantKeys) XmlGetFloatAttribute(element, key.name, &(variant.*key.field));
    variant.ReplaceNonFinite();
}

void SetFloatAttribute(TiXmlElement* element, const char* name, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    element->SetAttribute(name, text);
}

TiXmlElement* AddText(TiXmlElement* root, const char* name, const WCHAR* text)
{
    return XmlAddString(name, WideToNarrowTemp(text), root);
}

void AddVariant(TiXmlElement* root, const char* name, const SurfaceProperties& variant)
{
    TiXmlElement* element = XmlAddString(name, "", root);
    for (const VariantKey& key : kVariantKeys) SetFloatAttribute(element, key.name, variant.*key.field);
}

}  // namespace

bool VZ_GolfTemplate::LoadXML(const WCHAR* path)
{
    TiXmlDocument doc;
    if (!XmlLoadFile(doc, path)) return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
        LogMessage(u"Surface template %s holds no element\n", path);
        return false;
    }

    const int version = IntAttribute(root, "Version");
    XmlGetAttributeWide(root, "Name", m_szName, kNameLength);
    if (const char* uid = root->Attribute("UID"); uid && !m_xID.FromString(uid)) {
        LogMessage(u"Surface template %s: unreadable UID \"%S\" ignored\n", path, uid);
    }
    if (const TiXmlElement* e = ReadText(root, "Texture", m_szTexturePath, kPathLength)) {
        Translucency = IntAttribute(e, "Translucency");
        Colour = IntAttribute(e, "Colour");
    }
    ReadText(root, "CollisionSound", m_szCollisionSoundPath, kPathLength);
    ReadText(root, "FootStepSound", m_szFootstepSoundPath, kPathLength);
    if (const TiXmlElement* e = ReadText(root, "BlendEdges", m_szBlendTexturePath, kPathLength)) {
        m_iBlendEdges = IntAttribute(e, "On");
        XmlGetFloatAttribute(e, "Distance", &m_fBlendDistance);
        XmlGetFloatAttribute(e, "Variance", &m_fBlendVariance);
    }
    ReadVariant(root, "SurfaceProperties", m_xNormal);
    if (version >= 2) {
        ReadVariant(root, "SurfacePropertiesSoft", m_xSoft);
        ReadVariant(root, "SurfacePropertiesDry", m_xDry);
    }
    ReadText(root, "LieText", m_szLieText, kLieTextLength);
    if (const TiXmlElement* e = ReadText(root, "HazardMarkers", m_szHazardTexturePath, kPathLength)) {
        m_iHazardMarkers = IntAttribute(e, "On");
        XmlGetFloatAttribute(e, "Height", &m_fHazardHeight);
        XmlGetFloatAttribute(e, "Width", &m_fHazardWidth);
        XmlGetFloatAttribute(e, "Spacing", &m_fHazardSpacing);
    }
    if (const TiXmlElement* e = ReadText(root, "Cladding", m_szCladdingTexturePath, kPathLength)) {
        m_iCladding = IntAttribute(e, "On");
        XmlGetFloatAttribute(e, "Angle", &m_fCladdingAngle);
        XmlGetFloatAttribute(e, "Width", &m_fCladdingWidth);
    }
    if (const TiXmlElement* e = root->FirstChildElement("HoleSpline")) {
        m_iHoleSplineType = IntAttribute(e, "Type");
        m_iFeature = IntAttribute(e, "Feature");
        int playable = 1;
        if (version < 3 && XmlGetIntAttribute(e, "Playable", &playable) && playable == 0) {
            m_iFeature = SurfaceFeatureOutOfBounds;
        }
    }
    if (version < 2) m_xSoft = m_xDry = m_xNormal;
    m_iLoaded = 1;
    return true;
}

bool VZ_GolfTemplate::SaveXML(const WCHAR* name)
{
    WCHAR fileName[MAX_PATH];
    if (!ToTemplateFileName(fileName, MAX_PATH, name)) {
        LogMessage(u"Surface template not saved: \"%s\" is not a file name\n", name ? name : u"");
        return false;
    }

    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* root = doc.InsertEndChild(TiXmlElement("Template"))->ToElement();
    root->SetAttribute("Version", 3);
    root->SetAttribute("Name", WideToNarrowTemp(m_szName));
    root->SetAttribute("UID", m_xID.ToString());

    TiXmlElement* e = AddText(root, "Texture", m_szTexturePath);
    e->SetAttribute("Translucency", Translucency);
    e->SetAttribute("Colour", Colour);
    AddText(root, "CollisionSound", m_szCollisionSoundPath);
    AddText(root, "FootStepSound", m_szFootstepSoundPath);
    e = AddText(root, "BlendEdges", m_szBlendTexturePath);
    e->SetAttribute("On", m_iBlendEdges);
    SetFloatAttribute(e, "Distance", m_fBlendDistance);
    SetFloatAttribute(e, "Variance", m_fBlendVariance);
    AddVariant(root, "SurfaceProperties", m_xNormal);
    AddVariant(root, "SurfacePropertiesSoft", m_xSoft);
    AddVariant(root, "SurfacePropertiesDry", m_xDry);
    AddText(root, "LieText", m_szLieText);
    e = AddText(root, "HazardMarkers", m_szHazardTexturePath);
    e->SetAttribute("On", m_iHazardMarkers);
    SetFloatAttribute(e, "Height", m_fHazardHeight);
    SetFloatAttribute(e, "Width", m_fHazardWidth);
    SetFloatAttribute(e, "Spacing", m_fHazardSpacing);
    e = AddText(root, "Cladding", m_szCladdingTexturePath);
    e->SetAttribute("On", m_iCladding);
    SetFloatAttribute(e, "Angle", m_fCladdingAngle);
    SetFloatAttribute(e, "Width", m_fCladdingWidth);
    e = XmlAddString("HoleSpline", "", root);
    e->SetAttribute("Type", m_iHoleSplineType);
    e->SetAttribute("Feature", m_iFeature);

    CreateFolder(MakeDataPath(u"Templates"));
    const std::u16string folder = MakeDataPath(u"Templates\\Golf");
    CreateFolder(folder.c_str());
    const std::u16string path = Platform::FormatWide(u"%s\\%s.%s", folder.c_str(), fileName, u"XML");
    if (!XmlSaveFile(doc, path.c_str())) {
        LogMessage(u"Surface template could not be written to %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace VZR
