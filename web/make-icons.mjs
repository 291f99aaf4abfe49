// The installed game's icons, drawn from its own art: the first skin's background behind its
// apple tile. Writes the sizes phones ask a web app for:
//   icon-192.png, icon-512.png      the tile large on the background (Android, desktop)
//   icon-maskable-512.png           the tile inside the middle 80% circle that a launcher's mask
//                                   keeps, the background to every edge
//   apple-touch-icon.png (180)      opaque, for the home screen of an iPhone or iPad
//
// node web/make-icons.mjs --assets assets --out DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// --- PNG in and out: 8-bit grey, RGB, palette, grey+alpha or RGBA, not interlaced ----------
function decodePng(buf, name) {
  if (buf.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a') throw new Error(`${name}: not a PNG`);
  let pos = 8, width = 0, height = 0, type = -1, palette = null, alpha = null;
  const idat = [];
  while (pos + 8 <= buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || data[12] !== 0)
        throw new Error(`${name}: only 8-bit, non-interlaced pictures are read here`);
    } else if (kind === 'PLTE') palette = data;
    else if (kind === 'tRNS') alpha = data;
    else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (!channels || (type === 3 && !palette)) throw new Error(`${name}: unsupported colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error(`${name}: truncated picture data`);
  const out = new Float32Array(width * height * 4);
  let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4, s = x * channels;
      let r, g, bl, al = 255;
      if (type === 3) {
        const k = cur[s];
        r = palette[k * 3]; g = palette[k * 3 + 1]; bl = palette[k * 3 + 2];
        if (alpha && k < alpha.length) al = alpha[k];
      } else if (type === 0 || type === 4) {
        r = g = bl = cur[s];
        if (type === 4) al = cur[s + 1];
      } else {
        r = cur[s]; g = cur[s + 1]; bl = cur[s + 2];
        if (type === 6) al = cur[s + 3];
      }
      // Kept premultiplied, so scaling never bleeds the colour of transparent pixels.
      const f = al / 255;
      out[o] = r * f; out[o + 1] = g * f; out[o + 2] = bl * f; out[o + 3] = al;
    }
    [prev, cur] = [cur, prev];
  }
  return { width, height, px: out };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(kind, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(kind, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// An RGBA picture (opaque pictures as RGB), each row with the "up" filter.
function encodePng(img) {
  const opaque = img.px.every((v, i) => i % 4 !== 3 || v >= 254.5);
  const channels = opaque ? 3 : 4, stride = img.width * channels;
  const raw = Buffer.alloc(img.height * (stride + 1));
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < img.height; y++) {
    const row = Buffer.alloc(stride);
    for (let x = 0; x < img.width; x++) {
      const o = (y * img.width + x) * 4, a = img.px[o + 3];
      const un = (v) => Math.max(0, Math.min(255, Math.round(a > 0 ? (v * 255) / a : 0)));
      row[x * channels] = un(img.px[o]);
      row[x * channels + 1] = un(img.px[o + 1]);
      row[x * channels + 2] = un(img.px[o + 2]);
      if (!opaque) row[x * channels + 3] = Math.round(a);
    }
    raw[y * (stride + 1)] = 2;
    for (let i = 0; i < stride; i++) raw[y * (stride + 1) + 1 + i] = (row[i] - prev[i]) & 255;
    prev = row;
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(img.width, 0);
  ihdr.writeUInt32BE(img.height, 4);
  ihdr[8] = 8;
  ihdr[9] = opaque ? 2 : 6;
  return Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// --- drawing -----------------------------------------------------------------------------
// The source square (sx, sy, side) of `src` drawn over the square (dx, dy, size) of `dst`:
// each target pixel averages a grid of bilinear samples as fine as the source's pixels, so a
// large background shrinks without aliasing and the small tile grows smoothly.
function drawScaled(dst, src, sx, sy, side, dx, dy, size) {
  const scale = side / size, n = Math.max(1, Math.ceil(scale * 2));
  const sample = (x, y, out) => {
    x = Math.min(Math.max(x - 0.5, 0), src.width - 1);
    y = Math.min(Math.max(y - 0.5, 0), src.height - 1);
    const x0 = Math.floor(x), y0 = Math.floor(y);
    const x1 = Math.min(x0 + 1, src.width - 1), y1 = Math.min(y0 + 1, src.height - 1);
    const fx = x - x0, fy = y - y0;
    for (let c = 0; c < 4; c++) {
      const p = (yy, xx) => src.px[(yy * src.width + xx) * 4 + c];
      out[c] += (p(y0, x0) * (1 - fx) + p(y0, x1) * fx) * (1 - fy) + (p(y1, x0) * (1 - fx) + p(y1, x1) * fx) * fy;
    }
  };
  const acc = [0, 0, 0, 0];
  for (let y = Math.max(0, Math.floor(dy)); y < Math.min(dst.height, Math.ceil(dy + size)); y++) {
    for (let x = Math.max(0, Math.floor(dx)); x < Math.min(dst.width, Math.ceil(dx + size)); x++) {
      acc.fill(0);
      for (let j = 0; j < n; j++) {
        for (let i = 0; i < n; i++) {
          sample(sx + (x - dx + (i + 0.5) / n) * scale, sy + (y - dy + (j + 0.5) / n) * scale, acc);
        }
      }
      const o = (y * dst.width + x) * 4, a = acc[3] / (n * n) / 255;
      for (let c = 0; c < 4; c++) dst.px[o + c] = acc[c] / (n * n) + dst.px[o + c] * (1 - a);
    }
  }
}

function icon(size, tileShare, background, tile) {
  const img = { width: size, height: size, px: new Float32Array(size * size * 4) };
  // The middle square of the portrait background, then the tile in the middle.
  const side = Math.min(background.width, background.height);
  drawScaled(img, background, (background.width - side) / 2, (background.height - side) / 2, side,
    0, 0, size);
  const t = size * tileShare;
  drawScaled(img, tile, 0, 0, tile.width, (size - t) / 2, (size - t) / 2, t);
  return img;
}

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.assets || !args.out) {
  console.error('usage: node web/make-icons.mjs --assets ASSETS --out DIR');
  process.exit(2);
}
try {
  const read = (rel) => {
    const file = path.join(args.assets, rel);
    return decodePng(fs.readFileSync(file), file);
  };
  const background = read('Skin/0/bg/background.png');
  const tile = read('Skin/0/fruits/1.png');
  fs.mkdirSync(args.out, { recursive: true });
  // A maskable icon's safe zone is the circle of 40% of its side around the middle: the tile's
  // corners stay inside it at 0.54 of the side (0.54 / 2 * sqrt(2) = 0.38).
  const wanted = [['icon-192.png', 192, 0.72], ['icon-512.png', 512, 0.72],
    ['icon-maskable-512.png', 512, 0.54], ['apple-touch-icon.png', 180, 0.72]];
  for (const [name, size, share] of wanted) {
    const file = path.join(args.out, name);
    fs.writeFileSync(file + '.tmp', encodePng(icon(size, share, background, tile)));
    fs.renameSync(file + '.tmp', file);
  }
} catch (e) {
  console.error('make-icons: ' + e.message);
  process.exit(1);
}
