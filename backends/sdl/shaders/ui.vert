#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec2 aExtra;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out float vMode;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec2 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vLocal = aLocal;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
