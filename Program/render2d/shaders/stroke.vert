#version 440
// Widens one segment quad to halfWidthPx on either side, in device pixels, so
// a stroke mesh never depends on the zoom or the line width.
layout(location = 0) in vec2 segA;
layout(location = 1) in vec2 segB;
layout(location = 2) in float endSel;
layout(location = 3) in float side;
layout(location = 4) in float arc;

layout(location = 0) out float vArcPx;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} u;

void main()
{
    vec4 cA = u.mvp * vec4(segA, 0.0, 1.0);
    vec4 cB = u.mvp * vec4(segB, 0.0, 1.0);
    vec2 sA = ((cA.xy / cA.w) * 0.5 + 0.5) * u.viewportPx;
    vec2 sB = ((cB.xy / cB.w) * 0.5 + 0.5) * u.viewportPx;
    vec2 d = sB - sA;
    float len = length(d);
    // A segment shorter than a pixel fraction has no direction of its own.
    vec2 dir = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    vec2 perp = vec2(-dir.y, dir.x);
    vec2 p = mix(sA, sB, endSel) + perp * side * u.halfWidthPx;
    gl_Position = vec4(p / u.viewportPx * 2.0 - 1.0, 0.0, 1.0);
    vArcPx = arc * u.zoom;
}
