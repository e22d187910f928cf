// The fragment's window depth packed into RGB, coverage in alpha: the mask
// of the selection outline, comparable with the scene's depth texture.
void MAIN()
{
    float z = FRAGCOORD.z;
    vec3 enc = fract(vec3(1.0, 255.0, 65025.0) * z);
    enc -= vec3(enc.g / 255.0, enc.b / 255.0, 0.0);
    FRAGCOLOR = vec4(enc, 1.0);
}
