// Feeds fuzzed bytes to the template readers: the first byte picks the reader, the rest is the
// file. 0: a run of TMPL records; 1: a run of PSTM records; 2: a surface template XML file;
// 3: a particle template XML file; 4: the XML value readers over a parsed document.
#include <cstdio>
#include <string>

#include "course/VZ_GolfTemplate.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_XmlValues.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("template", ".bin");
    return path;
}

template <class Template> void ReadRecords()
{
    VZ_FileStream stream;
    if (!stream.OpenRead(ScratchPath().c_str())) return;
    for (int i = 0; i < 16 && !stream.IsEOF(); ++i) {
        Template t;
        if (!t.ReadChunk(&stream)) break;
    }
}

void ReadValues(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (XmlNestingDepth(text.data(), text.size()) > kXmlMaxDepth) return;  // as XmlLoadFile refuses
    text.append(8, '\0');                                                  // as XmlLoadFile pads texts for the parser
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    const TiXmlElement* root = doc.RootElement();
    if (!root) return;
    int i = 0;
    float f = 0.0f;
    VZ_Vector3 v{};
    VZ_Matrix m{};
    WCHAR wide[16];
    char narrow[16];
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Value();
        XmlGetInt(name, &i, root);
        XmlGetFloat(name, &f, root);
        XmlGetVector(root, name, &v);
        XmlGetMatrix(root, name, &m);
        XmlGetString(root, name, wide, 16);
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            XmlGetIntAttribute(e, a->Name(), &i);
            XmlGetFloatAttribute(e, a->Name(), &f);
            XmlGetAttributeWide(e, a->Name(), wide, 16);
            XmlGetAttributeNarrow(e, a->Name(), narrow, 16);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int mode = data[0] % 5;
    ++data;
    --size;
    if (mode == 4) {
        ReadValues(data, size);
        return 0;
    }
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

    switch (mode) {
    case 0:
        ReadRecords<VZ_GolfTemplate>();
        break;
    case 1:
        ReadRecords<VZ_ParticleSystemTemplate>();
        break;
    case 2: {
        VZ_GolfTemplate t;
        t.LoadXML(ScratchPath().c_str());
        break;
    }
    default: {
        VZ_ParticleSystemTemplate t;
        t.LoadXML(ScratchPath().c_str());
        break;
    }
    }
    return 0;
}
