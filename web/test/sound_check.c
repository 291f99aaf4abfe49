/* Decodes each pair of sound files (the desktop's original, the browser's re-encoded copy) with
 * the browser build's own SDL_mixer, under node, and compares them: the copy must decode, play
 * no shorter than the original and at most a little longer, be neither much quieter nor much
 * louder (its peak within half and twice the original's) and not clip where the original does
 * not. Prints one line per pair; exits 1 when any pair fails.
 *
 * Usage (built by scripts/web/check-sounds.sh, with sound_check_pre.js standing in for the
 * browser's audio): node sound_check.js ORIGINAL COPY [ORIGINAL COPY...] */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    double seconds;
    int peak;     /* the largest sample, 0..32768 */
    long clipped; /* samples at full scale */
} Decoded;

/* The mixer's output: float (what the browser's audio takes) or 16-bit samples. */
static int Decode(const char* path, int rate, Uint16 format, int channels, Decoded* out) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) {
        printf("FAIL %s: does not decode (%s)\n", path, Mix_GetError());
        return 0;
    }
    const Uint32 size = SDL_AUDIO_BITSIZE(format) / 8;
    const Uint32 count = chunk->alen / size;
    out->peak = 0;
    out->clipped = 0;
    for (Uint32 i = 0; i < count; ++i) {
        int v;
        if (SDL_AUDIO_ISFLOAT(format)) {
            v = (int)(SDL_fabs((double)((const float*)chunk->abuf)[i]) * 32768.0);
        } else {
            v = abs((int)((const Sint16*)chunk->abuf)[i]);
        }
        if (v > out->peak) out->peak = v;
        if (v >= 32767) ++out->clipped;
    }
    out->seconds = (double)count / channels / rate;
    Mix_FreeChunk(chunk);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        fprintf(stderr, "usage: sound_check ORIGINAL COPY [ORIGINAL COPY...]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        fprintf(stderr, "sound_check: no mixer (%s)\n", SDL_GetError());
        return 2;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    int failed = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        Decoded a, b;
        if (!Decode(argv[i], rate, format, channels, &a) ||
            !Decode(argv[i + 1], rate, format, channels, &b)) {
            ++failed;
            continue;
        }
        /* Never shorter than the original (its whole tail plays), at most a little longer
         * (resampling, and the copies' silence after the end), as loud within a factor two. */
        const int ok = b.seconds >= a.seconds - 0.002 && b.seconds <= a.seconds * 1.02 + 0.12 &&
                       b.peak * 2 >= a.peak && b.peak <= a.peak * 2 && b.clipped <= a.clipped + 8;
        printf(
            "%s %s: %.3f s (original %.3f s), peak %d (original %d), %ld samples clipped "
            "(original %ld)\n",
            ok ? "ok" : "FAIL", argv[i + 1], b.seconds, a.seconds, b.peak, a.peak, b.clipped,
            a.clipped);
        if (!ok) ++failed;
    }
    Mix_CloseAudio();
    SDL_Quit();
    return failed ? 1 : 0;
}
