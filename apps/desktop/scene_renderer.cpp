/*
 * Draws a frame with OpenGL from lists of placed shapes, polylines and particles, using one shader
 * program and four meshes built in code at construction. draw sets the uniforms that hold for the
 * whole frame and then runs the passes in a fixed order. Solids, shells and line segments all end
 * in drawOne, which sets the uniforms of one object and draws its mesh; billboards do the same in
 * drawParticles. The passes rely on the blend and depth-write state switched between them, so
 * moving one means checking that state too.
 */
#include "apps/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/check.h"

namespace desktop {
namespace {

// Normals leave here at whatever length their matrix gives them; the fragment shader normalizes
// them after interpolation. The grid, fog and eye light need the world position.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    gl_Position = viewProjection * world;
}
)";

// Sun and ambient light with a little light from the eye (faces toward the camera never go
// black), a faint 5 m grid on upward faces (so motion over flat ground shows), glow, and
// linear distance fog.
constexpr const char* fragmentSource = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 emission;
uniform bool unlit;
uniform vec3 eye;
uniform bool fog;
uniform vec3 fogColor;
uniform vec2 fogRange;
uniform vec3 ambient;
uniform vec3 toSun;
uniform vec3 sunColor;
out vec4 fragColor;
void main() {
    vec3 shaded = color.rgb;
    if (!unlit) {
        vec3 n = normalize(worldNormal);
        float facing = max(dot(n, normalize(eye - worldPosition)), 0.0);
        vec3 light = ambient + sunColor * 0.75 * max(dot(n, toSun), 0.0) + vec3(0.15 * facing);
        shaded = color.rgb * light;
        if (n.y > 0.9) {
            vec2 cell = abs(fract(worldPosition.xz / 5.0 + 0.5) - 0.5) * 5.0;
            float line = 1.0 - smoothstep(0.0, 0.06, min(cell.x, cell.y));
            shaded *= 1.0 - 0.12 * line;
        }
    }
    shaded += emission;
    if (fog) {
        float distance = length(worldPosition - eye);
        float amount = clamp((distance - fogRange.x) / max(fogRange.y - fogRange.x, 0.001), 0.0, 1.0);
        shaded = mix(shaded, fogColor, amount);
    }
    fragColor = vec4(shaded, color.a);
}
)";

void pushVertex(std::vector<float>& out, const glm::vec3& position, const glm::vec3& normal) {
    out.insert(out.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z});
}

std::vector<float> cubeVertices() {
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    std::vector<float> vertices;
    for (const glm::vec3& normal : normals) {
        // Rotating the components of an axis normal gives a perpendicular axis, and the cross
        // product gives the third. For normal (1, 0, 0), u is (0, 0, 1) and v is (0, -1, 0), so
        // the first corner is (1, 1, -1), halved to (0.5, 0.5, -0.5).
        const glm::vec3 u(normal.y, normal.z, normal.x);  // two axes across the face
        const glm::vec3 v = glm::cross(normal, u);
        const glm::vec3 corners[4] = {normal - u - v, normal + u - v, normal + u + v,
                                      normal - u + v};
        for (int index : {0, 1, 2, 0, 2, 3}) {
            pushVertex(vertices, corners[index] * 0.5f, normal);
        }
    }
    return vertices;
}

// Rings run from pole to pole and sectors around y, with two triangles per cell: 16 * 24 * 6 =
// 2304 vertices by default. At a pole one triangle of each cell shrinks to practically nothing.
std::vector<float> sphereVertices(int rings = 16, int sectors = 24) {
    auto point = [&](int ring, int sector) {
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi =
            glm::two_pi<float>() * static_cast<float>(sector) / static_cast<float>(sectors);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                         -std::sin(theta) * std::sin(phi));
    };
    std::vector<float> vertices;
    for (int ring = 0; ring < rings; ++ring) {
        for (int sector = 0; sector < sectors; ++sector) {
            const glm::vec3 a = point(ring, sector);
            const glm::vec3 b = point(ring + 1, sector);
            const glm::vec3 c = point(ring + 1, sector + 1);
            const glm::vec3 d = point(ring, sector + 1);
            for (const glm::vec3& corner : {a, b, c, a, c, d}) {
                // The point lies on the unit sphere, so it serves as its own normal, and half of
                // it gives the radius of 0.5.
                pushVertex(vertices, corner * 0.5f, corner);
            }
        }
    }
    return vertices;
}

// Axis along x, radius 0.5, from x = -0.5 to 0.5.
std::vector<float> cylinderVertices(int sectors = 20) {
    auto rim = [&](int sector) {
        const float phi =
            glm::two_pi<float>() * static_cast<float>(sector) / static_cast<float>(sectors);
        return glm::vec3(0.0f, std::cos(phi), std::sin(phi));
    };
    std::vector<float> vertices;
    const glm::vec3 left(-0.5f, 0.0f, 0.0f);
    const glm::vec3 right(0.5f, 0.0f, 0.0f);
    for (int sector = 0; sector < sectors; ++sector) {
        const glm::vec3 a = rim(sector);
        const glm::vec3 b = rim(sector + 1);
        const glm::vec3 a0 = left + a * 0.5f;
        const glm::vec3 a1 = right + a * 0.5f;
        const glm::vec3 b0 = left + b * 0.5f;
        const glm::vec3 b1 = right + b * 0.5f;
        // The side takes rim directions as normals, so its shading runs smoothly around. The caps
        // repeat the same positions with flat normals, which keeps the edge sharp.
        pushVertex(vertices, a0, a);
        pushVertex(vertices, b1, b);
        pushVertex(vertices, a1, a);
        pushVertex(vertices, a0, a);
        pushVertex(vertices, b0, b);
        pushVertex(vertices, b1, b);
        for (const glm::vec3& corner : {left, b0, a0}) {
            pushVertex(vertices, corner, {-1, 0, 0});
        }
        for (const glm::vec3& corner : {right, a1, b1}) {
            pushVertex(vertices, corner, {1, 0, 0});
        }
    }
    return vertices;
}

// A square in the xy plane facing +z.
std::vector<float> quadVertices() {
    std::vector<float> vertices;
    const glm::vec3 corners[4] = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (int index : {0, 1, 2, 0, 2, 3}) {
        pushVertex(vertices, corners[index], {0, 0, 1});
    }
    return vertices;
}

// The caller owns the returned shader until it hands it to link. glCompileShader returns no
// result, so the status is queried and a failure becomes an Error with up to 1024 bytes of log.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string message(1024, '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
        throw engine::Error("scene shader does not compile: " + message);
    }
    return shader;
}

GLuint link(GLuint vertex, GLuint fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and lives until the program goes, so
    // glDeleteProgram later frees all three.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        throw engine::Error("scene shader does not link");
    }
    return program;
}

// A thin box along one segment of a line.
DrawBox segmentBox(const glm::vec3& from, const glm::vec3& to, const DrawLine& line) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    DrawBox box;
    box.color = line.color;
    // Two equal points give no direction to divide by. The zero scale makes a box that drawOne
    // drops, because its determinant is 0.
    if (length < 1e-5f) {
        box.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));
        return box;
    }
    const glm::vec3 z = along / length;
    // The helper must not be parallel to the segment, or the cross product vanishes, so within
    // about 8 degrees of vertical x replaces y.
    const glm::vec3 helper = std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, z));
    const glm::vec3 y = glm::cross(z, x);
    // The box is at least 0.02 wide, 0.3 of its width thick, and reaches half a width past both
    // ends so that neighbouring segments overlap at bends. From (0, 0, 0) to (0, 0, 2) with width
    // 0.1 it measures 0.1 by 0.03 by 2.1, centred at (0, 0, 1).
    const float width = std::max(line.width, 0.02f);
    box.model = glm::mat4(glm::vec4(x * width, 0), glm::vec4(y * width * 0.3f, 0),
                          glm::vec4(z * (length + width), 0), glm::vec4((from + to) * 0.5f, 1));
    return box;
}

}  // namespace

// Uniform locations are fixed once the program is linked, so one lookup is enough. A name the
// program does not have yields -1, which glUniform calls ignore without an error.
SceneRenderer::SceneRenderer() {
    program_ =
        link(compile(GL_VERTEX_SHADER, vertexSource), compile(GL_FRAGMENT_SHADER, fragmentSource));
    model_ = glGetUniformLocation(program_, "model");
    normalMatrix_ = glGetUniformLocation(program_, "normalMatrix");
    viewProjection_ = glGetUniformLocation(program_, "viewProjection");
    color_ = glGetUniformLocation(program_, "color");
    emission_ = glGetUniformLocation(program_, "emission");
    unlit_ = glGetUniformLocation(program_, "unlit");
    eye_ = glGetUniformLocation(program_, "eye");
    fog_ = glGetUniformLocation(program_, "fog");
    fogColor_ = glGetUniformLocation(program_, "fogColor");
    fogRange_ = glGetUniformLocation(program_, "fogRange");
    ambient_ = glGetUniformLocation(program_, "ambient");
    toSun_ = glGetUniformLocation(program_, "toSun");
    sunColor_ = glGetUniformLocation(program_, "sunColor");
    upload(cube_, cubeVertices());
    upload(sphere_, sphereVertices());
    upload(cylinder_, cylinderVertices());
    upload(quad_, quadVertices());
}

SceneRenderer::~SceneRenderer() {
    for (MeshBuffer* mesh : {&cube_, &sphere_, &cylinder_, &quad_}) {
        glDeleteBuffers(1, &mesh->buffer);
        glDeleteVertexArrays(1, &mesh->array);
    }
    glDeleteProgram(program_);
}

// The vertex array records whichever buffer is bound when glVertexAttribPointer is called, so both
// must be bound first. After that, binding the array alone is enough to draw.
void SceneRenderer::upload(MeshBuffer& mesh, const std::vector<float>& vertices) {
    glGenVertexArrays(1, &mesh.array);
    glGenBuffers(1, &mesh.buffer);
    glBindVertexArray(mesh.array);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // One vertex is 24 bytes, with the normal starting at byte 12. Slots 0 and 1 must match the
    // layout locations in the vertex shader.
    const GLsizei stride = 6 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    mesh.vertices = static_cast<GLsizei>(vertices.size() / 6);
}

// The quad has no Shape, so drawParticles uses it directly.
const SceneRenderer::MeshBuffer& SceneRenderer::meshOf(Shape shape) const {
    switch (shape) {
        case Shape::Sphere:
            return sphere_;
        case Shape::Cylinder:
            return cylinder_;
        case Shape::Cube:
            break;
    }
    return cube_;
}

// lighting.toSun must have unit length, since the shader takes its dot product with the normal as
// it is. On return the depth test is on, and blending and face culling are off.
void SceneRenderer::draw(const std::vector<DrawBox>& boxes, const SceneExtras& extras,
                         const glm::mat4& viewProjection, const glm::vec3& eye,
                         const Lighting& lighting) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform1i(fog_, lighting.fog ? 1 : 0);
    glUniform3fv(fogColor_, 1, glm::value_ptr(lighting.fogColor));
    glUniform2f(fogRange_, lighting.fogStart, lighting.fogEnd);
    glUniform3fv(ambient_, 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(toSun_, 1, glm::value_ptr(lighting.toSun));
    glUniform3fv(sunColor_, 1, glm::value_ptr(lighting.sunColor));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // No face culling: every face is drawn, whatever its winding.
    glDisable(GL_CULL_FACE);
    std::vector<const DrawBox*> translucent;
    std::vector<const DrawBox*> outlined;
    // Translucency wins over an outline: a box with both flags waits for the blended pass and is
    // not drawn with the outlined solids.
    for (const DrawBox& box : boxes) {
        if (box.translucent) {
            translucent.push_back(&box);
        } else if (box.outlined) {
            outlined.push_back(&box);
        } else {
            drawOne(box, false);
        }
    }
    // The shells leave no depth behind, so the outlined solids then draw over all of them but
    // their rim.
    glDepthMask(GL_FALSE);
    for (const DrawBox& shell : extras.outlines) {
        drawOne(shell, true);
    }
    // Depth writes must be back on before the outlined solids, or lines and translucent objects
    // behind them would later draw over them.
    glDepthMask(GL_TRUE);
    for (const DrawBox* box : outlined) {
        drawOne(*box, false);
    }
    drawLines(extras.lines);
    drawTranslucent(translucent, extras.particles, eye);
    // A mirrored box may have left clockwise winding set.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

// A line of n points becomes n - 1 boxes, and one with fewer than two points draws nothing.
// Blending is still off here, so a low alpha does not make a line see-through.
void SceneRenderer::drawLines(const std::vector<DrawLine>& lines) {
    for (const DrawLine& line : lines) {
        for (size_t index = 1; index < line.points.size(); ++index) {
            drawOne(segmentBox(line.points[index - 1], line.points[index], line), true);
        }
    }
}

void SceneRenderer::drawTranslucent(const std::vector<const DrawBox*>& boxes,
                                    const std::vector<DrawParticle>& particles,
                                    const glm::vec3& eye) {
    std::vector<const DrawBox*> sorted = boxes;
    // The fourth column of the model matrix is the box's position, so the order goes by centres.
    auto distance = [&eye](const DrawBox* box) {
        return glm::length(glm::vec3(box->model[3]) - eye);
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const DrawBox* a, const DrawBox* b) { return distance(a) > distance(b); });
    // Blending mixes each surface with what is already drawn, so farther ones must come first: at
    // alpha 0.25 the old colour keeps three quarters. The depth test still hides them behind
    // opaque solids, while the closed depth mask stops them from hiding each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawBox* box : sorted) {
        drawOne(*box, false);
    }
    drawParticles(particles, eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns each particle into a quad facing the eye. Blending and depth writes must already be set,
// as drawTranslucent does.
void SceneRenderer::drawParticles(const std::vector<DrawParticle>& particles,
                                  const glm::vec3& eye) {
    std::vector<const DrawParticle*> sorted;
    for (const DrawParticle& particle : particles) {
        sorted.push_back(&particle);
    }
    std::sort(sorted.begin(), sorted.end(), [&](const DrawParticle* a, const DrawParticle* b) {
        return glm::length(a->position - eye) > glm::length(b->position - eye);
    });
    for (const DrawParticle* particle : sorted) {
        const glm::vec3 toEye = eye - particle->position;
        // A particle at the eye has no direction to face, and normalizing a zero vector would give
        // NaN.
        if (glm::length(toEye) < 1e-4f) {
            continue;
        }
        const glm::vec3 z = glm::normalize(toEye);
        const glm::vec3 helper = std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 x = glm::normalize(glm::cross(helper, z));
        const glm::vec3 y = glm::cross(z, x);
        DrawBox sprite;
        sprite.model = glm::mat4(glm::vec4(x * particle->size, 0), glm::vec4(y * particle->size, 0),
                                 glm::vec4(z, 0), glm::vec4(particle->position, 1));
        sprite.color = particle->color;
        sprite.emission = glm::vec3(particle->color) * 0.4f;
        const MeshBuffer& mesh = quad_;
        glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(sprite.model));
        // The unlit branch of the shader never reads the normal, so identity will do.
        glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
        glUniform4fv(color_, 1, glm::value_ptr(sprite.color));
        glUniform3fv(emission_, 1, glm::value_ptr(sprite.emission));
        glUniform1i(unlit_, 1);
        glBindVertexArray(mesh.array);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
    }
}

void SceneRenderer::drawOne(const DrawBox& box, bool unlit) {
    const glm::mat3 linear(box.model);
    // The determinant is the transform's volume factor. Near zero there is no usable inverse for
    // the normals below, so a box flattened along even one axis is not drawn: scale (2, 2, 0)
    // gives 0.
    const float determinant = glm::determinant(linear);
    if (std::abs(determinant) < 1e-12f) {
        return;  // scaled flat to nothing
    }
    // A mirroring scale turns the faces' winding around.
    glFrontFace(determinant > 0.0f ? GL_CCW : GL_CW);
    // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still at a right angle to the stretched surface
    // direction (2, -1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const MeshBuffer& mesh = meshOf(box.shape);
    glBindVertexArray(mesh.array);
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(box.model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(color_, 1, glm::value_ptr(box.color));
    glUniform3fv(emission_, 1, glm::value_ptr(box.emission));
    glUniform1i(unlit_, unlit ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
}

}  // namespace desktop
