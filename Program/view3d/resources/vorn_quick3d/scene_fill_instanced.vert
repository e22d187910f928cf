VARYING vec4 vColor;
VARYING vec3 vNormal;

// The instanced buckets: the instance's transform and colour on top.
void MAIN()
{
    vColor = COLOR * INSTANCE_COLOR;
    vNormal = (INSTANCE_MODEL_MATRIX * vec4(NORMAL, 0.0)).xyz;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
