// The higher-contrast choice, shared by the page's text view and the site: each colour a style
// sheet sets on a ground it is too faint on (below 4.5:1) moved toward white or black until it
// reads.
'use strict';

// `sheet` holds rules "color:#rrggbb;background:#rrggbb"; the result is the same sheet with
// each such colour made readable on its ground (grounds stay as they are).
function vx11WithContrast(sheet) {
  const kEnough = 4.5;
  const kStep = 0.15;
  const kMaxSteps = 20;

  const channels = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };

  const ratio = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };

  const readable = (colour, ground) => {
    const target = luminance(channels(ground)) < 0.18 ? 255 : 0;
    let rgb = channels(colour);
    for (let step = 0; step < kMaxSteps && ratio(rgb, channels(ground)) < kEnough; ++step) {
      rgb = rgb.map((c) => Math.round(c + (target - c) * kStep));
    }
    return '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');
  };

  return sheet.replace(/color:(#[0-9a-f]{6});background:(#[0-9a-f]{6})/g,
                       (rule, colour, ground) => `color:${readable(colour, ground)};background:${ground}`);
}
