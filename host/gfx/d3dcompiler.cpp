/*
 * Turns shader source into one finished GLSL text and hands that text back as the compiled code.
 * Control runs one way through D3DCompile: the target and entry point are checked, includes are
 * expanded into a single string, the extension, macro and early-depth lines are gathered behind
 * the version line, a main() is appended, and the GL compiler judges the result. The helpers pass
 * plain strings along and keep nothing between calls. The order of the steps counts, since the
 * later ones search the text that the earlier ones left.
 */
#include "host/gfx/d3dcompiler.h"

#include "host/gfx/detail/glContext.h"
#include "host/gfx/detail/objects.h"

// Has to stand before the GL header, which declares its functions only when this macro is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

namespace {

// Holds a copy of the text, so the blob outlives the string it was made from. No terminating zero
// is stored: GetBufferSize is the exact length of the text, and a reader has to take pointer and
// size together.
class cBlob final : public gfx::cComObject<ID3DBlob> {
public:
    explicit cBlob(std::string_view text) : mBytes(text.begin(), text.end()) {}
    void* GetBufferPointer() override { return mBytes.data(); }
    SIZE_T GetBufferSize() override { return mBytes.size(); }

protected:
    // The cast to the interface comes before the conversion to void*, because the caller will read
    // the returned address as that interface. Other identifiers are left to the base.
    void* findInterface(REFIID riid) override {
        if (riid == IID_ID3DBlob)
            return static_cast<ID3DBlob*>(this);
        return gfx::cComObject<ID3DBlob>::findInterface(riid);
    }

private:
    std::vector<char> mBytes;
};

// Deeper nesting than this is taken for an include cycle.
constexpr int kMaxIncludeDepth = 32;

// The stage picks the GL shader type and the form of the appended main(); a geometry shader brings
// its own.
enum class Stage { Vertex, Pixel, Geometry };

struct sExpansion {
    std::string text;
    std::string errors;
};

// A line of nothing but blanks gives an empty view, so callers can test the result with
// starts_with without looking at its length.
std::string_view trimmedStart(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

// Replaces the include lines of `text` by what the handler opens. False,
// with a message, when a file cannot be had.
bool expandIncludes(std::string_view text, ID3DInclude* include, const void* parentData, int depth,
                    std::string& out, std::string& errors, std::string_view name) {
    std::size_t lineNumber = 0;
    std::size_t position = 0;
    // The comparison includes the end, so a last line without a line break is still handled. The
    // text "a\n" takes two passes, "a" and an empty line, and comes out as "a\n\n".
    while (position <= text.size()) {
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line = text.substr(position, end - position);
        ++lineNumber;
        // Blanks are allowed before and after the '#', so "  #  include" counts. Conditionals are
        // not evaluated: an include inside an #if block is opened whatever its condition says.
        std::string_view directive = trimmedStart(line);
        if (directive.starts_with('#'))
            directive = trimmedStart(directive.substr(1));
        else
            directive = {};
        if (directive.starts_with("include")) {
            const std::string_view rest = trimmedStart(directive.substr(7));
            const char close = rest.starts_with('"') ? '"' : rest.starts_with('<') ? '>' : '\0';
            // For the rest "a.h" with its quotes, the closing quote is at index 4 and the name is
            // the 3 characters from index 1. A missing or unclosed delimiter gives an empty name,
            // which is reported below as a file that cannot be opened.
            const std::size_t closing = close ? rest.find(close, 1) : std::string_view::npos;
            const std::string fileName =
                closing == std::string_view::npos ? std::string{} : std::string(rest.substr(1, closing - 1));
            const void* data = nullptr;
            UINT bytes = 0;
            const D3D_INCLUDE_TYPE type = close == '"' ? D3D_INCLUDE_LOCAL : D3D_INCLUDE_SYSTEM;
            // The tests run from left to right, so Open is called only with a name, a handler and
            // a depth below the limit. The main text has depth 0, which allows 32 files to be
            // nested inside each other.
            if (fileName.empty() || !include || depth >= kMaxIncludeDepth ||
                FAILED(include->Open(type, fileName.c_str(), parentData, &data, &bytes)) || !data) {
                errors += std::string(name) + "(" + std::to_string(lineNumber) +
                          "): error: cannot open include file '" + fileName + "'\n";
                return false;
            }
            const std::string_view included(static_cast<const char*>(data), bytes);
            // The included bytes serve as the parent data of the files they include in turn; the
            // main text passes null. They are only viewed, not copied, so the recursion has to
            // finish before Close.
            const bool ok = expandIncludes(included, include, data, depth + 1, out, errors, fileName);
            // Closed before the result is looked at, so that a failure deeper down still closes
            // each file on the way out.
            include->Close(data);
            if (!ok)
                return false;
        } else if (depth > 0 && directive.starts_with("version")) {
            // Only the main text names the version; an included one's would
            // stand after other code.
        } else {
            out.append(line);
        }
        // Also written for a dropped version line, and it guarantees that the last line ends in a
        // line break, which the later insertion after the version line relies on.
        out += '\n';
        position = end + 1;
    }
    return true;
}

// The layouts' vertex inputs, in the member order of VertexIn<letters>.
std::optional<std::vector<std::pair<std::string, std::string>>> vertexInputs(std::string_view letters) {
    using Inputs = std::vector<std::pair<std::string, std::string>>;
    // The locations have to agree with semanticLocation in cDevice.cpp, which places the same
    // inputs in the vertex array. Texture coordinates and colour share location 2, so no layout
    // may have both.
    const std::pair<std::string, std::string> position{"vec3", "0"};
    const std::pair<std::string, std::string> normal{"vec3", "1"};
    const std::pair<std::string, std::string> texcoord{"vec2", "2"};
    const std::pair<std::string, std::string> colour{"vec3", "2"};
    const std::pair<std::string, std::string> tangent{"vec4", "3"};
    if (letters == "L")
        return Inputs{position};
    if (letters == "LT")
        return Inputs{position, texcoord};
    if (letters == "LN")
        return Inputs{position, normal};
    if (letters == "LNT")
        return Inputs{position, normal, texcoord};
    if (letters == "LNTT")
        return Inputs{position, normal, texcoord, tangent};
    if (letters == "LNC")
        return Inputs{position, normal, colour};
    // D3DCompile also uses this answer to refuse an entry point whose letters name no layout.
    return std::nullopt;
}

// The letters must have passed vertexInputs before, since its result is used here unchecked. For
// "LT" the vertex stage declares a vec3 at location 0 and a vec2 at location 2, then calls
// ShaderLT(VertexInLT(lumivorAttribute0, lumivorAttribute1, gl_InstanceID)).
std::string generatedMain(Stage stage, std::string_view letters, bool returnsVoid) {
    const std::string suffix(letters);
    std::string text = "\n";
    if (stage == Stage::Vertex) {
        const auto inputs = *vertexInputs(letters);
        std::string arguments;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            text += "layout(location = " + inputs[i].second + ") in " + inputs[i].first + " lumivorAttribute" +
                    std::to_string(i) + ";\n";
            // The trailing comma stays, because gl_InstanceID follows as the last argument.
            arguments += "lumivorAttribute" + std::to_string(i) + ", ";
        }
        text += "layout(location = 0) out VertexOut" + suffix + " lumivorStageOut;\n";
        text += "void main() {\n    lumivorStageOut = Shader" + suffix + "(VertexIn" + suffix + "(" + arguments +
                "gl_InstanceID));\n    gl_Position = lumivorStageOut.PixelCoords;\n}\n";
    } else {
        // Location 0 matches the output of the vertex stage: the stages are linked as separate
        // programs, so they meet by location and not by variable name.
        text += "layout(location = 0) in VertexOut" + suffix + " lumivorStageIn;\n";
        if (returnsVoid) {
            text += "void main() {\n    Shader" + suffix + "(lumivorStageIn);\n}\n";
        } else {
            text += "layout(location = 0) out vec4 lumivorTarget;\n";
            text += "void main() {\n    lumivorTarget = Shader" + suffix + "(lumivorStageIn).color;\n}\n";
        }
    }
    return text;
}

// Takes the #extension lines out of the text, in order: GLSL wants them
// before any code, where an insert's declarations can never stand.
std::string takeExtensionLines(std::string& text) {
    std::string taken;
    std::string kept;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line(text.data() + position, end - position);
        std::string_view directive = trimmedStart(line);
        const bool extension =
            directive.starts_with('#') && trimmedStart(directive.substr(1)).starts_with("extension");
        if (extension)
            taken.append(line).append(1, '\n');
        else
            kept.append(text, position, end + 1 - position);
        // For a last line without a line break the count above reaches one past the end, which
        // append cuts to what is there.
        position = end + 1;
    }
    text = std::move(kept);
    return taken;
}

// The text after the #version line's end (0 without one).
std::size_t afterVersionLine(const std::string& text) {
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line(text.data() + position, end - position);
        std::string_view directive = trimmedStart(line);
        // A version line that is found never gives 0, as its end lies behind at least the
        // directive itself, so 0 can stand for "none".
        if (directive.starts_with('#') && trimmedStart(directive.substr(1)).starts_with("version"))
            return std::min(end + 1, text.size());
        position = end + 1;
    }
    return 0;
}

// The GL compiler's judgement of the finished text, and its log.
std::pair<bool, std::string> compileWithGl(Stage stage, const std::string& text) {
    if (!gfx::ensureGlContext())
        return {false, "error: no OpenGL 4.5 context\n"};
    const GLenum type = stage == Stage::Vertex  ? GL_VERTEX_SHADER
                        : stage == Stage::Pixel ? GL_FRAGMENT_SHADER
                                                : GL_GEOMETRY_SHADER;
    // This shader object serves the check alone and is deleted again; the device compiles the text
    // anew when it creates the shader.
    const GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(std::max(length, 0)), '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    // GL counts the terminating zero in the length, so a log of "ab" reports 3. Cutting at the
    // first zero keeps it out of the blob and makes an empty log truly empty.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    glDeleteShader(shader);
    return {compiled == GL_TRUE, log};
}

// Returns E_FAIL in every case, so callers can return its result directly. The blob is made only
// if the caller asked for one and there is something to say.
HRESULT giveErrors(const std::string& errors, ID3DBlob** errorMessages) {
    if (errorMessages && !errors.empty())
        *errorMessages = new cBlob(errors);
    return E_FAIL;
}

}  // namespace

HRESULT D3DCompile(const void* sourceData, SIZE_T sourceSize, const char* sourceName,
                   const D3D_SHADER_MACRO* defines, ID3DInclude* include, const char* entryPoint, const char* target,
                   UINT, UINT, ID3DBlob** code, ID3DBlob** errorMessages) {
    // Both outputs are cleared before the first check, so an early return leaves no stale pointer
    // behind.
    if (code)
        *code = nullptr;
    if (errorMessages)
        *errorMessages = nullptr;
    if (!sourceData || !code)
        return E_INVALIDARG;
    const std::string_view name = sourceName ? sourceName : "memory";
    const std::string_view targetName = target ? target : "";
    Stage stage{};
    if (targetName.starts_with("vs"))
        stage = Stage::Vertex;
    else if (targetName.starts_with("ps"))
        stage = Stage::Pixel;
    else if (targetName.starts_with("gs"))
        stage = Stage::Geometry;
    else
        return giveErrors("error: invalid target '" + std::string(targetName) + "'\n", errorMessages);
    const std::string_view entry = entryPoint ? entryPoint : "";
    std::string_view letters;
    if (stage != Stage::Geometry) {
        // "ShaderLNT" gives the letters "LNT". An entry such as "main" gives none and is refused,
        // because main() itself is generated.
        letters = entry.starts_with("Shader") ? entry.substr(6) : std::string_view{};
        if (!vertexInputs(letters))
            return giveErrors("error: entry point '" + std::string(entry) +
                                  "' is not Shader followed by the letters of a vertex layout\n",
                              errorMessages);
    }

    std::string text;
    std::string errors;
    if (!expandIncludes({static_cast<const char*>(sourceData), sourceSize}, include, nullptr, 0, text, errors, name))
        return giveErrors(errors, errorMessages);

    bool earlyDepth = false;
    // Erases every occurrence, whatever the stage, as GLSL would not accept the attribute. The
    // flag has an effect only for a pixel shader, further down.
    for (std::size_t found; (found = text.find("[earlydepthstencil]")) != std::string::npos;) {
        text.erase(found, std::string_view("[earlydepthstencil]").size());
        earlyDepth = true;
    }

    std::string preamble;
    // GLSL wants #version first, so a text without one gets it at the head of the preamble, and
    // the preamble then goes to the very start. Otherwise the preamble goes in behind the existing
    // line.
    if (afterVersionLine(text) == 0)
        preamble = "#version 450\n";
    preamble += takeExtensionLines(text);
    // The array ends at the first entry with a null name. A null definition defines the macro as
    // empty.
    for (const D3D_SHADER_MACRO* define = defines; define && define->Name; ++define)
        preamble += std::string("#define ") + define->Name + " " + (define->Definition ? define->Definition : "") +
                    "\n";
    if (earlyDepth && stage == Stage::Pixel)
        preamble += "layout(early_fragment_tests) in;\n";
    if (afterVersionLine(text) == 0)
        text.insert(0, preamble);
    else
        text.insert(afterVersionLine(text), preamble);

    if (stage != Stage::Geometry) {
        // A plain text search, so the definition has to be spelt with one space and no blank
        // before the parenthesis, as in "void ShaderLT(". The vertex stage ignores the answer.
        const bool returnsVoid = text.find("void Shader" + std::string(letters) + "(") != std::string::npos;
        text += generatedMain(stage, letters, returnsVoid);
    }

    const auto [compiled, log] = compileWithGl(stage, text);
    if (!compiled)
        return giveErrors(log.empty() ? std::string("error: the shader does not compile\n") : log, errorMessages);
    // A successful compile can still leave warnings; they go out through the same blob, so a blob
    // alone does not mean failure.
    if (errorMessages && !log.empty())
        *errorMessages = new cBlob(log);
    *code = new cBlob(text);
    return S_OK;
}

}  // namespace host
