#pragma once

#include <vector>

#include <GL/glcorearb.h>

#include "apps/desktop/scene_boxes.h"

namespace desktop {

// Draws shaded boxes with OpenGL 3.3 core: one unit-cube vertex buffer, one shader, a model
// matrix per box. Opaque boxes first, then translucent ones far to near without depth writes.
// Needs a current GL context for its whole life.
class BoxRenderer {
public:
    BoxRenderer();
    ~BoxRenderer();
    BoxRenderer(const BoxRenderer&) = delete;
    BoxRenderer& operator=(const BoxRenderer&) = delete;

    // `fogColor` is the sky the far boxes fade into.
    void draw(const std::vector<DrawBox>& boxes, const glm::mat4& viewProjection,
              const glm::vec3& eye, const glm::vec3& fogColor);

private:
    void drawOne(const DrawBox& box);

    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLint model_ = -1;
    GLint normalMatrix_ = -1;
    GLint viewProjection_ = -1;
    GLint color_ = -1;
    GLint eye_ = -1;
    GLint fogColor_ = -1;
};

}  // namespace desktop
