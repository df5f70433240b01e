/*
 * Converts between engine space and OpenGL's conventions for views, projection, winding and row
 * order; the culling and reading functions act on whichever context is current.
 */
#include "platform/render/GlConventions.h"

#include <epoxy/gl.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace ringshot::render {

glm::mat4 GlConventions::viewMatrix(const glm::mat4& cameraWorld) {
    glm::mat4 rigid(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing each axis by its length drops the camera's scale, so a camera scaled by 2 sees
        // the same view.
        const glm::vec3 column(cameraWorld[axis]);
        const float length = glm::length(column);
        rigid[axis] = glm::vec4(length > 1e-8f ? column / length : glm::vec3(0.0f), 0.0f);
    }
    rigid[3] = cameraWorld[3];
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The flip comes after the inverse: a point 5 ahead of the camera has z = 5 in camera space
    // and -5 in eye space.
    return flipZ * glm::inverse(rigid);
}

glm::mat4 GlConventions::projectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane,
                                          float farPlane) {
    return glm::perspectiveRH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

void GlConventions::applyFaceCulling() {
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

PixelImage GlConventions::readBoundPixels(int width, int height) {
    PixelImage image(width, height);
    // Rows must be packed without padding for the copy below; an alignment of 8 would pad a
    // 3-pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
    return image;
}

}  // namespace ringshot::render
