VARYING vec2 vUv;
VARYING float vAlpha;

// A text face of an atlas page: its place in the page and its opacity.
void MAIN()
{
    vUv = UV0;
    vAlpha = COLOR.a;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
