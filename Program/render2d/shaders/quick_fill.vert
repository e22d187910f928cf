#version 440
// Batched fill vertex of the Qt Quick canvas: the painter-order depth rides in
// the vertex and is written as the normalised device depth whatever the matrix.
layout(location = 0) in vec3 posDepth;
layout(location = 1) in vec4 vcolor;

layout(location = 0) out vec4 vColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
} u;

void main()
{
    vec4 p = u.qt_Matrix * vec4(posDepth.xy, 0.0, 1.0);
    p.z = posDepth.z * p.w;
    gl_Position = p;
    vColor = vcolor;
}
