#version 440
// An image quad; halfWidthPx carries the quad's depth.
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;

layout(location = 0) out vec2 vUv;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} u;

void main()
{
    vec4 p = u.mvp * vec4(pos, 0.0, 1.0);
    gl_Position = vec4(p.xy, u.halfWidthPx * p.w, p.w);
    vUv = uv;
}
