#version 120
// Adds a texture onto the photo in proportion to its alpha and aPercent.
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float aPercent;
varying vec2 vTexCoord;

void main()
{
    vec4 src = texture2D(texture1, vTexCoord);
    vec4 dst = texture2D(texture2, vTexCoord);
    dst.a *= aPercent;
    gl_FragColor = vec4(src.rgb * src.a + dst.rgb * dst.a, src.a * src.a + dst.a * dst.a);
}
