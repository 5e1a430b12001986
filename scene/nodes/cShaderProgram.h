#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/text/cString.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemGraphics {

class cTexture;

// How an argument's 32-bit words are meant; they are stored and uploaded as
// raw words whatever the type.
enum class ShaderArgumentType : std::int32_t {
    Float = 0,
    Int = 1,
    UInt = 2,
};

// One named constant of a shader program: rows values per column (1 a
// scalar, 3 a three-component vector), columns of them (n for an array of
// n). Column c holds words c × rows to c × rows + rows − 1.
struct ShaderArgument {
    zemCore::cString name;
    ShaderArgumentType type = ShaderArgumentType::Float;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    // rows × columns words, zero when the argument is added.
    std::vector<std::uint32_t> values;
};

// A texture node put on a texture unit while the program is in force.
struct sTextureBinding {
    std::shared_ptr<cTexture> texture;
    // The texture's name in the shader, kept for reference.
    zemCore::cString name;
    std::int32_t unit = 0;
};

// A custom GPU program for the subtree after it: the HLSL sources of the
// pixel, vertex and optional geometry stages, the named arguments that reach
// the shaders through a constant buffer, the textures it binds and its
// preprocessor definitions, and the messages of its last compile. The node
// is the program's data; the renderer compiles and binds it, and keeps the
// compiled program as the node's context object.
//
// Owns its texts, arguments and definitions and shares the bound textures.
// Used on the thread that owns the scene; the events run on the firing
// thread.
class cShaderProgram : public cNode {
public:
    using DefineMap = std::map<zemCore::cString, zemCore::cString>;

    explicit cShaderProgram(const zemCore::cString& name);
    explicit cShaderProgram(const char* utf8Name);
    ~cShaderProgram() override;

    // The indent, a space and "No program".
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;

    const zemCore::cString& pixelShaderText() const { return mPixelShaderText; }
    const zemCore::cString& vertexShaderText() const { return mVertexShaderText; }
    // A different text releases the compiled program first; an equal one
    // changes nothing.
    void setPixelShaderText(const zemCore::cString& text);
    void setVertexShaderText(const zemCore::cString& text);

    const zemCore::cString& compileMessages() const { return mCompileMessages; }
    // Stores the messages and fires compileMessagesChanged, even for the same
    // text: each compile reports afresh.
    void setCompileMessages(const zemCore::cString& messages);

    // In the order added, which is the packing order of the argument buffer.
    const zemCore::cArray<ShaderArgument>& arguments() const { return mArguments; }
    // Appends an argument of rows × columns zero words; fires nothing.
    // Throws cExceptionBase "Attempt to add duplicate argument '%s'." when an
    // argument of that name, ignoring case, exists, and "Shader argument
    // '%s' is too large." when its word count does not fit the count that
    // argument reports. A failing call changes nothing.
    void addArgument(const zemCore::cString& name, ShaderArgumentType type, std::uint32_t rows,
                     std::uint32_t columns);
    // The argument of that name, ignoring case, with rows × columns written
    // to count; valid until the next addArgument. Whoever writes its values
    // fires argumentChanged with it, which is all that tells the compiled
    // program. Throws cExceptionBase "Unknown argument '%s'." and leaves
    // count alone when there is none.
    ShaderArgument* argument(const zemCore::cString& name, std::int32_t& count);

    const std::vector<sTextureBinding>& textureBindings() const { return mTextureBindings; }
    // Appends the binding; a unit bound twice keeps both, the later one in
    // force. Fires nothing.
    void addTexture(std::int32_t unit, const zemCore::cString& name, std::shared_ptr<cTexture> texture);
    // Makes the binding the unit's only one: it takes the place of the
    // unit's first binding and the unit's others go, or it is appended when
    // the unit has none. Fires nothing.
    void setTexture(std::int32_t unit, const zemCore::cString& name, std::shared_ptr<cTexture> texture);

    // Handed to the compiler after its own, in name order.
    const DefineMap& defines() const { return mDefines; }

    // (program, messages).
    zemCore::EventBase<cShaderProgram*, const zemCore::cString&> compileMessagesChanged;
    // With 0 when the program becomes, or stops being, the one in force.
    zemCore::EventBase<cShaderProgram*, unsigned> activated;
    zemCore::EventBase<cShaderProgram*, unsigned> deactivated;
    zemCore::EventBase<const ShaderArgument&> argumentChanged;

    // Compile the texts as they are, without expanding them as templates
    // against the program in force before.
    bool unexpandedTexts = false;
    // Empty: no geometry stage. Written directly.
    zemCore::cString geometryShaderText;

private:
    // The first argument of that name ignoring case, or null.
    ShaderArgument* findArgument(const zemCore::cString& name);

    zemCore::cString mPixelShaderText;
    zemCore::cString mVertexShaderText;
    zemCore::cString mCompileMessages;
    zemCore::cArray<ShaderArgument> mArguments;
    std::vector<sTextureBinding> mTextureBindings;
    DefineMap mDefines;
};

}  // namespace zemGraphics
