#pragma once

namespace ringshot::render {

// An OpenGL context a renderer draws with: the headless one of its own (GlContext) or a window's, which
// the window keeps and swaps. Making it current is all the renderer asks of it.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual bool makeCurrent() = 0;
};

}  // namespace ringshot::render
