#version 440
layout(location = 0) in vec4 vColor;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
} u;

void main()
{
    float a = vColor.a * u.qt_Opacity;
    fragColor = vec4(vColor.rgb * a, a);
}
