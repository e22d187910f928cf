#version 440
// A baked fill vertex: x, y, depth and colour. A negative depth -(k + 1)
// names slot k, whose fill depth is texel 2k + 1 of the depth table.
layout(location = 0) in vec3 posDepth;
layout(location = 1) in vec4 vcolor;

layout(location = 0) out vec4 vColor;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} u;

layout(binding = 2) uniform sampler2D depthTable;

void main()
{
    vec4 p = u.mvp * vec4(posDepth.xy, 0.0, 1.0);
    float depth = posDepth.z;
    if (depth < 0.0) {
        int t = (int(-depth + 0.5) - 1) * 2 + 1;
        depth = texelFetch(depthTable, ivec2(t & 4095, t >> 12), 0).r;
    }
    gl_Position = vec4(p.xy, depth * p.w, p.w);
    vColor = vcolor;
}
