#version 440
// A baked stroke vertex: width, colour and depth per vertex. A negative depth
// -(k + 1) names slot k, whose stroke depth is texel 2k of the depth table.
layout(location = 0) in vec2 segA;
layout(location = 1) in vec2 segB;
layout(location = 2) in float endSel;
layout(location = 3) in float side;
layout(location = 4) in float arc;
layout(location = 5) in vec4 vcolor;
layout(location = 6) in float vHalfWidthPx;
layout(location = 7) in float vDepth;

layout(location = 0) out vec4 vColor;
layout(location = 1) out float vArcPx;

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
    vec4 cA = u.mvp * vec4(segA, 0.0, 1.0);
    vec4 cB = u.mvp * vec4(segB, 0.0, 1.0);
    vec2 sA = ((cA.xy / cA.w) * 0.5 + 0.5) * u.viewportPx;
    vec2 sB = ((cB.xy / cB.w) * 0.5 + 0.5) * u.viewportPx;
    vec2 d = sB - sA;
    float len = length(d);
    vec2 dir = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    vec2 perp = vec2(-dir.y, dir.x);
    vec2 p = mix(sA, sB, endSel) + perp * side * vHalfWidthPx;
    float depth = vDepth;
    if (depth < 0.0) {
        int t = (int(-depth + 0.5) - 1) * 2;
        depth = texelFetch(depthTable, ivec2(t & 4095, t >> 12), 0).r;
    }
    gl_Position = vec4(p / u.viewportPx * 2.0 - 1.0, depth, 1.0);
    vColor = vcolor;
    vArcPx = arc * u.zoom;
}
