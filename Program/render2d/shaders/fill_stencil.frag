#version 440
// Colour writes are masked off by the pipeline; the value is irrelevant.
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} u;

void main()
{
    fragColor = vec4(0.0);
}
