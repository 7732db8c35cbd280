#version 330 core
// The sky drawn at a fraction of the view's pixels, stretched over it (SkyPicture.h).
uniform sampler2D uPicture;
uniform vec2 uOrigin;   // the view's bottom left corner, in window pixels
uniform vec2 uInvSize;  // one over the view's size in pixels
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, (gl_FragCoord.xy - uOrigin) * uInvSize).rgb, 1.0);
}
