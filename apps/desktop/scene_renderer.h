#pragma once

#include <vector>

#include <GL/glcorearb.h>

#include "apps/desktop/scene_boxes.h"

namespace desktop {

// The light and air of one camera's drawing.
struct Lighting {
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 60.0f;
    float fogEnd = 300.0f;
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};
    glm::vec3 toSun = glm::normalize(glm::vec3(0.4f, 1.0f, 0.3f));
    glm::vec3 sunColor{1.0f};
};

// Draws solids, outlines, lines and particles with OpenGL 3.3 core: one vertex buffer per
// shape (cube, sphere, cylinder, quad), one shader with sun, ambient light, glow and linear
// fog. Opaque solids come first, then the outline shells (slightly larger copies of the
// outlined solids, without depth writes) and the outlined solids over them, then lines, then
// translucent solids and particles far to near without depth writes. Needs a current GL context for
// its whole life.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const std::vector<DrawBox>& boxes, const SceneExtras& extras,
              const glm::mat4& viewProjection, const glm::vec3& eye, const Lighting& lighting);

private:
    struct MeshBuffer {
        GLuint array = 0;
        GLuint buffer = 0;
        GLsizei vertices = 0;
    };

    void upload(MeshBuffer& mesh, const std::vector<float>& vertices);
    void drawOne(const DrawBox& box, bool unlit);
    void drawLines(const std::vector<DrawLine>& lines);
    void drawParticles(const std::vector<DrawParticle>& particles, const glm::vec3& eye);
    void drawTranslucent(const std::vector<const DrawBox*>& boxes,
                         const std::vector<DrawParticle>& particles, const glm::vec3& eye);
    const MeshBuffer& meshOf(Shape shape) const;

    GLuint program_ = 0;
    MeshBuffer cube_;
    MeshBuffer sphere_;
    MeshBuffer cylinder_;
    MeshBuffer quad_;
    GLint model_ = -1;
    GLint normalMatrix_ = -1;
    GLint viewProjection_ = -1;
    GLint color_ = -1;
    GLint emission_ = -1;
    GLint unlit_ = -1;
    GLint eye_ = -1;
    GLint fog_ = -1;
    GLint fogColor_ = -1;
    GLint fogRange_ = -1;
    GLint ambient_ = -1;
    GLint toSun_ = -1;
    GLint sunColor_ = -1;
};

}  // namespace desktop
