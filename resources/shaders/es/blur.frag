#ifdef GL_ES
precision lowp float;
#endif
// Disc blur: the centre and 4 rings of 16 directions.
uniform sampler2D texture;
uniform float aSize;
// The picture's size over the texture's: a pass over a part of the picture
// keeps the disc of the whole picture's pass.
uniform vec2 aScale;
varying vec2 vTexCoord;

const float twoPi = 6.28318530718;
const int directions = 16;
const int rings = 4;

void main()
{
    vec2 radius = vec2(aSize / 5000.0) * aScale;
    vec4 sum = texture2D(texture, vTexCoord);
    for (int d = 0; d < directions; ++d) {
        float a = float(d) * (twoPi / float(directions));
        vec2 direction = vec2(cos(a), sin(a));
        for (int ring = 1; ring <= rings; ++ring) {
            float i = float(ring) / float(rings);
            sum += texture2D(texture, vTexCoord + direction * radius * i);
        }
    }
    gl_FragColor = sum / float(directions * rings);
}
