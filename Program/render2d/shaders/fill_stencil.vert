#version 440
// Fan triangles of an even-odd fill; only the stencil is written.
layout(location = 0) in vec2 pos;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} u;

void main()
{
    gl_Position = u.mvp * vec4(pos, 0.0, 1.0);
}
