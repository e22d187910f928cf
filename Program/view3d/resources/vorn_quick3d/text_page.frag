VARYING vec2 vUv;
VARYING float vAlpha;

// The page holds premultiplied pixels; the face's opacity scales all four
// channels, and the material blends with source factor one.
void MAIN()
{
    FRAGCOLOR = texture(page, vUv) * vAlpha;
}
