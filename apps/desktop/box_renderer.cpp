/*
 * Draws a list of boxes as one shared cube, placed and coloured by uniforms. The constructor
 * builds the shader program, looks up its uniforms and uploads the cube, and later calls rely on
 * those GL names until the destructor frees them. Each draw sets the values common to the whole
 * frame, sends opaque boxes straight to drawOne and holds translucent ones back to be sorted.
 * drawOne relies on the program and vertex array that draw has bound, so it cannot run on its own.
 */
#include "apps/desktop/box_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/check.h"

namespace desktop {
namespace {

// Attribute locations 0 and 1 must match the pointers set in the constructor, and the uniform
// names must match the strings looked up there.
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

// Sun, sky and a little light from the eye (faces toward the camera never go dark), a faint metre
// grid on upward faces (so motion over flat ground shows), and distance fog.
constexpr const char* fragmentSource = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 eye;
uniform vec3 fogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(worldNormal);
    vec3 sun = normalize(vec3(0.4, 1.0, 0.3));
    float facing = max(dot(n, normalize(eye - worldPosition)), 0.0);
    float light = 0.3 + 0.5 * max(dot(n, sun), 0.0) + 0.25 * facing;
    vec3 shaded = color.rgb * light;
    if (n.y > 0.9) {
        vec2 cell = abs(fract(worldPosition.xz / 5.0 + 0.5) - 0.5) * 5.0;
        float line = 1.0 - smoothstep(0.0, 0.06, min(cell.x, cell.y));
        shaded *= 1.0 - 0.12 * line;
    }
    float fog = clamp((length(worldPosition - eye) - 60.0) / 240.0, 0.0, 0.85);
    fragColor = vec4(mix(shaded, fogColor, fog), color.a);
}
)";

// 36 vertices of a unit cube, position then normal.
std::array<float, 216> cubeVertices() {
    const std::array<std::array<float, 3>, 6> normals = {
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    // 6 faces of 6 vertices with 6 floats each make 216.
    std::array<float, 216> vertices{};
    size_t at = 0;
    for (const auto& n : normals) {
        const glm::vec3 normal(n[0], n[1], n[2]);
        // Shifting the components of an axis normal round by one gives a perpendicular axis: (1,
        // 0, 0) becomes (0, 0, 1), and the cross product then gives v = (0, -1, 0). Since u cross
        // v is the normal again, both triangles of each face wind counter-clockwise seen from
        // outside, which face culling depends on.
        const glm::vec3 u = glm::vec3(n[1], n[2], n[0]);  // two axes across the face
        const glm::vec3 v = glm::cross(normal, u);
        const glm::vec3 corners[4] = {normal - u - v, normal + u - v, normal + u + v,
                                      normal - u + v};
        for (int index : {0, 1, 2, 0, 2, 3}) {
            // Corners lie at plus or minus 1 on each axis, so halving gives edges of length 1
            // centred on the origin, and a model scale of 4 makes a box 4 long.
            const glm::vec3 corner = corners[index] * 0.5f;
            for (float value : {corner.x, corner.y, corner.z, normal.x, normal.y, normal.z}) {
                vertices[at++] = value;
            }
        }
    }
    return vertices;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string message(1024, '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
        throw engine::Error("box shader does not compile: " + message);
    }
    return shader;
}

// Takes over both shaders: once attached, they are only marked for deletion and live on until the
// program itself is deleted.
GLuint link(GLuint vertex, GLuint fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        throw engine::Error("box shader does not link");
    }
    return program;
}

}  // namespace

BoxRenderer::BoxRenderer() {
    program_ =
        link(compile(GL_VERTEX_SHADER, vertexSource), compile(GL_FRAGMENT_SHADER, fragmentSource));
    // A uniform the linker dropped gets location -1, which the glUniform calls silently ignore.
    model_ = glGetUniformLocation(program_, "model");
    normalMatrix_ = glGetUniformLocation(program_, "normalMatrix");
    viewProjection_ = glGetUniformLocation(program_, "viewProjection");
    color_ = glGetUniformLocation(program_, "color");
    eye_ = glGetUniformLocation(program_, "eye");
    fogColor_ = glGetUniformLocation(program_, "fogColor");
    const std::array<float, 216> vertices = cubeVertices();
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    // The vertex array records the buffer bound at this moment, so draw only has to bind the
    // vertex array. A vertex takes 24 bytes, with the normal starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
}

BoxRenderer::~BoxRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

void BoxRenderer::draw(const std::vector<DrawBox>& boxes, const glm::mat4& viewProjection,
                       const glm::vec3& eye, const glm::vec3& fogColor) {
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(fogColor_, 1, glm::value_ptr(fogColor));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // These pointers refer into the caller's list, which stays unchanged during the call.
    std::vector<const DrawBox*> translucent;
    for (const DrawBox& box : boxes) {
        if (box.translucent) {
            translucent.push_back(&box);
        } else {
            drawOne(box);
        }
    }
    // Column 3 of the model matrix is its translation, which is the box's centre because the cube
    // is centred on the origin.
    auto distance = [&eye](const DrawBox* box) {
        return glm::length(glm::vec3(box->model[3]) - eye);
    };
    std::sort(translucent.begin(), translucent.end(),
              [&](const DrawBox* a, const DrawBox* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing stays on, so opaque boxes still hide translucent ones behind them, but a
    // translucent box leaves no depth that could reject another.
    glDepthMask(GL_FALSE);
    for (const DrawBox* box : translucent) {
        drawOne(*box);
    }
    // glClear obeys the depth mask too, so leaving it off would keep the next frame's depth clear
    // from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The last box drawn may have been a mirrored one that left clockwise winding set.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void BoxRenderer::drawOne(const DrawBox& box) {
    const glm::mat3 linear(box.model);
    const float determinant = glm::determinant(linear);
    // The determinant is the volume scale, so a scale of (1, 0, 1) gives 0 and would have no
    // inverse for the normal matrix below.
    if (std::abs(determinant) < 1e-12f) {
        return;  // scaled flat to nothing
    }
    // A mirroring scale turns the faces' winding around.
    glFrontFace(determinant > 0.0f ? GL_CCW : GL_CW);
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale or skew.
    // It changes their length, a scale of 4 giving 0.25, so the fragment shader normalizes them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(box.model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(color_, 1, glm::value_ptr(box.color));
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

}  // namespace desktop
