/*
 * Writes the GLSL source of a vertex and a fragment shader from a fixed-function key by appending
 * text to one string. The vertex shader turns the position into clip space, then sets colours,
 * texture coordinates, fog and point size; the fragment shader runs the texture stages over the
 * registers current, temp and tex, then adds specular, fog and the alpha test. The helpers share
 * names inside the generated main, such as eye and current, so a helper that declares one must run
 * before those that read it. Both shaders must be built from the same key, or their varyings will
 * not match.
 */
#include "platform/d3d9/VZFixedFunctionShader.h"

#include <string>

#include "platform/d3d9/VZFixedFunctionUniforms.h"

namespace VZR::Platform {

namespace {

std::string Num(unsigned value)
{
    return std::to_string(value);
}

// Null stands for a test that no alpha passes, and the caller then emits a plain discard. ALWAYS
// would land there too, but the key builder stores 0 for it and the test is left out.
const char* CompareOperator(BYTE func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return nullptr;
    case D3DCMP_LESS:
        return "<";
    case D3DCMP_EQUAL:
        return "==";
    case D3DCMP_LESSEQUAL:
        return "<=";
    case D3DCMP_GREATER:
        return ">";
    case D3DCMP_NOTEQUAL:
        return "!=";
    case D3DCMP_GREATEREQUAL:
        return ">=";
    default:
        return nullptr;
    }
}

// Gives the share of the original colour that remains: 1 is no fog, 0 is full fog. The linear case
// with uFogParams.y = 100 and w = 0.02 gives (100 - 75) * 0.02 = 0.5 at distance 75. The result is
// not clamped, which is left to the callers, and the distance is pasted in without brackets, so it
// must be a single name.
std::string FogFormula(BYTE formula, const char* distance)
{
    const std::string d = distance;
    switch (formula) {
    case D3DFOG_EXP:
        return "exp(-uFogParams.z * " + d + ")";
    case D3DFOG_EXP2:
        return "exp(-(uFogParams.z * " + d + ") * (uFogParams.z * " + d + "))";
    default:
        return "(uFogParams.y - " + d + ") * uFogParams.w";
    }
}

// --- Vertex shader -----------------------------------------------------------------------------

void AppendVertexInputs(const VZFixedFunctionKey& key, std::string& s)
{
    // Inputs are vec4 even where the vertex has fewer floats, as GL fills the missing components
    // with 0, 0, 0, 1. A two-float texture set therefore reads as (u, v, 0, 1).
    s += "layout(location = " + Num(kAttribPosition) + ") in vec4 aPosition;\n";
    if (key.blendWeights > 0) s += "layout(location = " + Num(kAttribBlendWeight) + ") in vec4 aBlendWeight;\n";
    if (key.points && key.hasPointSize) s += "layout(location = " + Num(kAttribPointSize) + ") in float aPointSize;\n";
    if (key.hasDiffuse) s += "layout(location = " + Num(kAttribDiffuse) + ") in vec4 aDiffuse;\n";
    if (key.hasSpecular) s += "layout(location = " + Num(kAttribSpecular) + ") in vec4 aSpecular;\n";
    for (unsigned set = 0; set < key.texCoordCount; ++set)
        s += "layout(location = " + Num(kAttribTexCoord0 + set) + ") in vec4 aTexCoord" + Num(set) + ";\n";
}

// Called with "out" for the vertex shader and "in" for the fragment shader, which keeps names,
// types and qualifiers equal on both sides as linking requires. Flat shading applies to the two
// colours only; texture coordinates and fog are still interpolated.
void AppendVaryings(const VZFixedFunctionKey& key, const char* direction, std::string& s)
{
    const std::string qualifier = key.flatShade ? "flat " : "";
    s += qualifier + direction + " vec4 vDiffuse;\n";
    s += qualifier + direction + " vec4 vSpecular;\n";
    for (unsigned stage = 0; stage < key.stageCount; ++stage)
        s += std::string(direction) + " vec4 vTexCoord" + Num(stage) + ";\n";
    if (key.fog != static_cast<BYTE>(VZFogKind::None)) s += std::string(direction) + " float vFog;\n";
}

// Leaves eye and clip declared in the generated main; fog and point scaling read eye later. With
// clipControl the depth range 0..w is passed on unchanged, otherwise it is stretched to GL's
// -w..w: z = 0.25w becomes 2 * 0.25w - w = -0.5w.
void AppendPosition(const VZFixedFunctionKey& key, bool clipControl, std::string& s)
{
    // The w component of XYZRHW holds 1/w. Multiplying by the recovered w cancels GL's later
    // divide but keeps interpolation perspective-correct; a zero is replaced by 1 to avoid
    // dividing by it. In an 800 pixel wide viewport at 0, x = 399.5 gives 400 / 800 * 2 - 1 = 0,
    // the middle. The eye vector carries w as its z, so table fog has a distance to work with.
    if (key.position == static_cast<BYTE>(VZPositionKind::XyzRhw)) {
        // Screen pixels: pixel (x, y) has its centre at (x, y), half a pixel before GL's.
        s += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "    vec2 ndc = vec2((aPosition.x + 0.5 - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (aPosition.y + 0.5 - uViewport.y) / uViewport.w * 2.0);\n"
             "    vec4 clip = vec4(ndc * w, aPosition.z * w, w);\n"
             "    vec4 eye = vec4(0.0, 0.0, w, 1.0);\n";
    } else {
        if (key.position == static_cast<BYTE>(VZPositionKind::Xyzw)) s += "    vec4 p = aPosition;\n";
        else s += "    vec4 p = vec4(aPosition.xyz, 1.0);\n";
        if (key.blendWeights == 0) {
            s += "    vec4 eye = uWorldView * p;\n";
        } else {
            // Direct3D's blend: n weights over matrices 0..n-1, the rest over matrix n.
            s += "    vec4 blended = vec4(0.0);\n    float last = 1.0;\n";
            // With two weights 0.5 and 0.3, matrices 0 and 1 take those shares and last ends at
            // 0.2 for matrix 2. The key allows at most 3 weights, so the component letter stays
            // within "xyzw" and the highest matrix index is 3.
            for (unsigned i = 0; i < key.blendWeights; ++i) {
                const std::string c = std::string("xyzw").substr(i, 1);
                s += "    blended += (uWorld[" + Num(i) + "] * p) * aBlendWeight." + c + ";\n";
                s += "    last -= aBlendWeight." + c + ";\n";
            }
            s += "    blended += (uWorld[" + Num(key.blendWeights) + "] * p) * last;\n";
            s += "    vec4 eye = uView * blended;\n";
        }
        // The offset is scaled by w so that after the divide it is the same shift on screen at
        // every depth. It is added before y is turned over below.
        s += "    vec4 clip = uProjection * eye;\n"
             "    clip.xy += clip.w * uPixelOffset.xy;\n";
    }
    // Rows run top first in every target: clip space is turned over here.
    if (clipControl) s += "    gl_Position = vec4(clip.x, -clip.y, clip.zw);\n";
    else s += "    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);\n";
}

void AppendColours(const VZFixedFunctionKey& key, std::string& s)
{
    // Without vertex colours the diffuse is opaque white and the specular zero. This must come
    // before the fog code, which may read vSpecular.a.
    s += key.hasDiffuse ? "    vDiffuse = aDiffuse;\n" : "    vDiffuse = vec4(1.0);\n";
    s += key.hasSpecular ? "    vSpecular = aSpecular;\n" : "    vSpecular = vec4(0.0);\n";
    if (key.lighting) {
        // No light is ever set and the material is Direct3D's default (all zero, ambient taken
        // from the material): lit colour = emissive + ambient * material ambient, which is
        // black, with the diffuse material's alpha (the vertex colour's with COLORVERTEX).
        const bool vertexMaterial = key.colorVertex && key.hasDiffuse;
        s += "    vec3 lit = vec3(0.0) + uAmbient.rgb * vec3(0.0);\n";
        s += vertexMaterial ? "    vDiffuse = vec4(lit, aDiffuse.a);\n" : "    vDiffuse = vec4(lit, 0.0);\n";
        s += "    vSpecular = vec4(0.0);\n";
    }
}

void AppendFogAndPoints(const VZFixedFunctionKey& key, std::string& s)
{
    // Vertex fog is finished here and only its factor is interpolated. For table fog vFog carries
    // the distance instead, and the fragment shader applies the formula per pixel.
    switch (static_cast<VZFogKind>(key.fog)) {
    case VZFogKind::Vertex:
        s += key.rangeFog ? "    float fogDistance = length(eye.xyz);\n" : "    float fogDistance = eye.z;\n";
        s += "    vFog = clamp(" + FogFormula(key.fogFormula, "fogDistance") + ", 0.0, 1.0);\n";
        break;
    case VZFogKind::Table:
        s += "    vFog = eye.z;\n";
        break;
    case VZFogKind::SpecularAlpha:
        s += "    vFog = vSpecular.a;\n";
        break;
    case VZFogKind::None:
        break;
    }
    if (key.points) {
        s += key.hasPointSize ? "    float size = aPointSize;\n" : "    float size = uPointSize.x;\n";
        if (key.pointScale) {
            // With uPointScale = (0, 0, 1, 600), size 4 and distance 10 the result is 600 * 4 /
            // sqrt(100) = 240. The lower bound of 1e-20 keeps the inverse square root defined when
            // all three factors are zero.
            s += "    float d = length(eye.xyz);\n"
                 "    size = uPointScale.w * size * inversesqrt(max(uPointScale.x + uPointScale.y * d +"
                 " uPointScale.z * d * d, 1e-20));\n";
        }
        // The limits apply after scaling, so they hold for the final size.
        s += "    gl_PointSize = clamp(size, uPointSize.y, uPointSize.z);\n";
    }
}

// --- Fragment shader ---------------------------------------------------------------------------

std::string Register(BYTE arg, unsigned stage)
{
    std::string value;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        value = "vDiffuse";
        break;
    case D3DTA_CURRENT:
        value = "current";
        break;
    case D3DTA_TEXTURE:
        value = "tex";
        break;
    case D3DTA_TFACTOR:
        value = "uTextureFactor";
        break;
    case D3DTA_SPECULAR:
        value = "vSpecular";
        break;
    case D3DTA_TEMP:
        value = "temp";
        break;
    case D3DTA_CONSTANT:
        value = "uStageConstant[" + Num(stage) + "]";
        break;
    default:
        value = "current";
        break;
    }
    // Replication comes before the complement: TEXTURE with both flags becomes (vec4(1.0) -
    // vec4(tex.a)). Either form is still a vec4 expression that takes the .rgb or .a suffix added
    // by Operation.
    if (arg & D3DTA_ALPHAREPLICATE) value = "vec4(" + value + ".a)";
    if (arg & D3DTA_COMPLEMENT) value = "(vec4(1.0) - " + value + ")";
    return value;
}

// The operation on arguments x (arg1), y (arg2) and z (arg0); sw is ".rgb" or ".a".
std::string Operation(BYTE op, const std::string& x, const std::string& y, const std::string& z, const char* sw)
{
    // The upper-case strings carry the suffix, while the lower-case ones stay whole for operations
    // that mix channels, such as colour plus arg1's alpha. The returned text may be a bare sum, so
    // it must be used as a complete expression, as AppendStage does.
    const std::string X = x + sw, Y = y + sw, Z = z + sw;
    const std::string one = std::string(sw) == ".a" ? "1.0" : "vec3(1.0)";
    switch (op) {
    case D3DTOP_SELECTARG2:
        return Y;
    case D3DTOP_MODULATE:
        return X + " * " + Y;
    case D3DTOP_MODULATE2X:
        return "2.0 * " + X + " * " + Y;
    case D3DTOP_MODULATE4X:
        return "4.0 * " + X + " * " + Y;
    case D3DTOP_ADD:
        return X + " + " + Y;
    case D3DTOP_ADDSIGNED:
        return X + " + " + Y + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "2.0 * (" + X + " + " + Y + " - 0.5)";
    case D3DTOP_SUBTRACT:
        return X + " - " + Y;
    case D3DTOP_ADDSMOOTH:
        return X + " + " + Y + " - " + X + " * " + Y;
    case D3DTOP_BLENDDIFFUSEALPHA:
        // GLSL's mix(a, b, t) is a * (1 - t) + b * t, so arg1 gets the weight of the alpha and
        // arg2 the remainder. The same order serves the other blends and LERP.
        return "mix(" + Y + ", " + X + ", vDiffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + Y + ", " + X + ", tex.a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + Y + ", " + X + ", uTextureFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + Y + ", " + X + ", current.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return X + " + " + Y + " * (1.0 - tex.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        return X + " + " + x + ".a * " + Y;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return X + " * " + Y + " + " + x + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return "(1.0 - " + x + ".a) * " + Y + " + " + X;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return "(" + one + " - " + X + ") * " + Y + " + " + x + ".a";
    case D3DTOP_DOTPRODUCT3:
        // The factor 4 stands for expanding both arguments from 0..1 to -1..1, a factor of 2 each.
        // For (0.5, 0.5, 1.0) with itself the dot product is 0.25 and the result 1. Multiplying by
        // one widens the scalar to vec3 for the colour case.
        return "(" + one + " * clamp(4.0 * dot(" + x + ".rgb - 0.5, " + y + ".rgb - 0.5), 0.0, 1.0))";
    case D3DTOP_MULTIPLYADD:
        return Z + " + " + X + " * " + Y;
    case D3DTOP_LERP:
        return "mix(" + Y + ", " + X + ", " + Z + ")";
    default:
        return X;  // SELECTARG1, and operations this pipeline does not offer
    }
}

void AppendStage(const VZFixedFunctionKey& key, unsigned index, std::string& s)
{
    const VZFixedFunctionStage& stage = key.stages[index];
    const std::string n = Num(index);
    // The braces give each stage its own tc, c and a, so the names can repeat; current, temp and
    // tex live outside and carry over.
    s += "    {\n";
    const auto kind = static_cast<VZTextureKind>(stage.textureKind);
    if (kind != VZTextureKind::None) {
        // With point sprites each textured stage samples by the position inside the point, and the
        // interpolated coordinates are not used.
        s += "        vec4 tc = " + (key.pointSprite ? std::string("vec4(gl_PointCoord, 0.0, 1.0)") : "vTexCoord" + n) +
             ";\n";
    }
    switch (kind) {
    case VZTextureKind::Colour:
    case VZTextureKind::Target:
        s += "        tex = texture(uTexture" + n + ", tc.xy);\n";
        break;
    case VZTextureKind::Depth:
        // A shadow sampler takes the comparison depth from tc.z and returns one float, which is
        // copied to all four channels.
        s += "        tex = vec4(texture(uTexture" + n + ", tc.xyz));\n";
        break;
    case VZTextureKind::None:
        s += "        tex = vec4(1.0);\n";
        break;
    }
    const std::string cx = Register(stage.colorArg[1], index), cy = Register(stage.colorArg[2], index),
                      cz = Register(stage.colorArg[0], index);
    const std::string ax = Register(stage.alphaArg[1], index), ay = Register(stage.alphaArg[2], index),
                      az = Register(stage.alphaArg[0], index);
    // Colour and alpha go to locals first, so both operations see current and temp as the previous
    // stage left them. Writing the colour straight to current would change what the alpha
    // operation reads.
    s += "        vec3 c = " + Operation(stage.colorOp, cx, cy, cz, ".rgb") + ";\n";
    if (stage.colorOp == D3DTOP_DOTPRODUCT3) s += "        float a = c.r;\n";  // the dot product goes to alpha as well
    else s += "        float a = " + Operation(stage.alphaOp, ax, ay, az, ".a") + ";\n";
    // Clamping here limits each stage's result before the next one uses it: MODULATE4X of 0.5 and
    // 0.8 gives 1.6 and is stored as 1.0. A result sent to temp leaves current as it was.
    s += std::string("        ") + (stage.resultTemp ? "temp" : "current") + " = clamp(vec4(c, a), 0.0, 1.0);\n";
    s += "    }\n";
}

void AppendFogAndAlphaTest(const VZFixedFunctionKey& key, std::string& s)
{
    // Specular is added before the fog, so fog covers the highlights too. Both steps touch only
    // rgb, which leaves the alpha test below with the alpha of the last stage that wrote current.
    if (key.specularAdd) s += "    current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    switch (static_cast<VZFogKind>(key.fog)) {
    case VZFogKind::Table:
        s += "    float fog = clamp(" + FogFormula(key.fogFormula, "vFog") + ", 0.0, 1.0);\n";
        s += "    current.rgb = mix(uFogColour.rgb, current.rgb, fog);\n";
        break;
    case VZFogKind::Vertex:
    case VZFogKind::SpecularAlpha:
        s += "    current.rgb = mix(uFogColour.rgb, current.rgb, vFog);\n";
        break;
    case VZFogKind::None:
        break;
    }
    // An alpha of 0.5 becomes floor(127.5 + 0.5) = 128 and passes GREATEREQUAL against a reference
    // of 128. The test is emitted negated, since discard is for fragments that fail it.
    if (key.alphaFunc != 0) {
        const char* op = CompareOperator(key.alphaFunc);
        if (op == nullptr) {
            s += "    discard;\n";
        } else {
            // Direct3D compares the alpha as an 8-bit value with the 8-bit reference.
            s += "    if (!(floor(current.a * 255.0 + 0.5) " + std::string(op) + " uAlphaRef.x)) discard;\n";
        }
    }
}

}  // namespace

// The order of the Append calls matters: AppendPosition declares eye and AppendColours sets
// vSpecular, and AppendFogAndPoints reads both.
std::string BuildFixedFunctionVertexShader(const VZFixedFunctionKey& key, bool clipControl)
{
    std::string s = "#version 330 core\n";
    s += FixedFunctionUniformBlockSource();
    AppendVertexInputs(key, s);
    AppendVaryings(key, "out", s);
    s += "void main() {\n";
    AppendPosition(key, clipControl, s);
    AppendColours(key, s);
    for (unsigned stage = 0; stage < key.stageCount; ++stage) {
        const unsigned set = key.stages[stage].texCoordIndex;
        s += "    vTexCoord" + Num(stage) + " = ";
        // A stage may name a set the vertex does not have, for which no input is declared; it then
        // gets the constant (0, 0, 0, 1).
        s += set < key.texCoordCount ? "aTexCoord" + Num(set) : std::string("vec4(0.0, 0.0, 0.0, 1.0)");
        s += ";\n";
    }
    AppendFogAndPoints(key, s);
    s += "}\n";
    return s;
}

std::string BuildFixedFunctionFragmentShader(const VZFixedFunctionKey& key)
{
    std::string s = "#version 330 core\n";
    s += FixedFunctionUniformBlockSource();
    AppendVaryings(key, "in", s);
    for (unsigned stage = 0; stage < key.stageCount; ++stage) {
        // The sampler type has to agree with the lookup AppendStage writes for the same kind. A
        // stage without a texture declares no sampler, and none is read there.
        const auto kind = static_cast<VZTextureKind>(key.stages[stage].textureKind);
        if (kind == VZTextureKind::Colour || kind == VZTextureKind::Target)
            s += "uniform sampler2D uTexture" + Num(stage) + ";\n";
        if (kind == VZTextureKind::Depth) s += "uniform sampler2DShadow uTexture" + Num(stage) + ";\n";
    }
    s += "layout(location = 0) out vec4 oColour;\n";
    // Starting current at the diffuse colour makes CURRENT in stage 0 mean diffuse, and with no
    // stages at all the diffuse colour goes through to the specular, fog and alpha steps.
    s += "void main() {\n"
         "    vec4 current = vDiffuse;\n"
         "    vec4 temp = vec4(0.0);\n"
         "    vec4 tex = vec4(1.0);\n";
    // Stages must be written in ascending order, because each reads the registers the one before
    // it left.
    for (unsigned stage = 0; stage < key.stageCount; ++stage) AppendStage(key, stage, s);
    AppendFogAndAlphaTest(key, s);
    s += "    oColour = current;\n}\n";
    return s;
}

}  // namespace VZR::Platform
