#ifdef GL_ES
precision highp float;
#endif
// Kuwahara filter of radius 2 on a fixed 640 x 360 texel grid.
uniform sampler2D texture;
varying vec2 vTexCoord;

const vec2 texel = vec2(1.0 / 640.0, 1.0 / 360.0);

void window(vec2 origin, out vec3 mean, out float score)
{
    vec3 sum = vec3(0.0);
    vec3 squares = vec3(0.0);
    for (int j = 0; j <= 2; ++j) {
        for (int i = 0; i <= 2; ++i) {
            vec3 c = texture2D(texture, vTexCoord + (origin + vec2(float(i), float(j))) * texel).rgb;
            sum += c;
            squares += c * c;
        }
    }
    mean = sum / 9.0;
    vec3 variance = squares / 9.0 - mean * mean;
    score = variance.r + variance.g + variance.b;
}

void main()
{
    vec3 best;
    float bestScore;
    window(vec2(-2.0, -2.0), best, bestScore);

    vec3 mean;
    float score;
    window(vec2(0.0, -2.0), mean, score);
    if (score < bestScore) {
        best = mean;
        bestScore = score;
    }
    window(vec2(-2.0, 0.0), mean, score);
    if (score < bestScore) {
        best = mean;
        bestScore = score;
    }
    window(vec2(0.0, 0.0), mean, score);
    if (score < bestScore)
        best = mean;

    gl_FragColor = vec4(best, 1.0);
}
