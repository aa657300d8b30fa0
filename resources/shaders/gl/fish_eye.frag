#version 120
// Fish-eye lens around the picture's centre.
uniform sampler2D texture;
uniform vec2 aResolution;
varying vec2 vTexCoord;

void main()
{
    vec2 m = vec2(0.5, 0.5);
    vec2 d = vTexCoord - m;
    float r = length(d);
    // The centre itself has no direction; it maps onto itself.
    vec2 direction = r > 0.0 ? d / r : vec2(0.0);
    float power = 1.0 / length(m);
    vec2 uv = vTexCoord;
    if (power > 0.0001) {
        float bind = length(m);
        uv = m + direction * tan(r * power) * bind / tan(bind * power);
    } else if (power < -0.0001) {
        float bind = aResolution.x < aResolution.y ? m.x : m.y;
        uv = m + direction * atan(-r * power * 10.0) * bind / atan(-power * bind * 10.0);
    }
    gl_FragColor = vec4(texture2D(texture, uv).rgb, 1.0);
}
