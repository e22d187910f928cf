VARYING vec4 vColor;
VARYING vec3 vNormal;

void MAIN()
{
    vColor = COLOR;
    vNormal = NORMAL;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
