#!/usr/bin/env python3
"""Reference spectra computed with numpy's FFT, for the transform's tests.

Writes into DIR a manifest `cas.txt` ("name kind n" per line) and for each
case NAME.in and NAME.out as raw little-endian float64:
  fwd  complex input (re, im interleaved), N points -> scaled forward transform
  inv  same input -> inverse of the scaled forward transform (round trip)
  ham  real input, n points -> Hamming amplitudes of lines 0..N/2
  rs   real input, n points -> resampled-mode amplitudes of lines 0..N/2
The scaling is the spectrum's: x 2/N, the zero-frequency term x 2 again.
"""
import os
import sys

import numpy as np


def echelle(z):
    z = z * (2.0 / len(z))
    z[0] *= 2
    return z


def direct(z):
    return echelle(np.fft.fft(z))


def inverse(z):
    # Conjugate twiddles without 1/N, then the same scaling.
    return echelle(np.fft.ifft(z) * len(z))


def taille(n):
    N = 1
    while N < n and N < 8192:
        N *= 2
    return N


def hamming(x):
    n = len(x)
    N = taille(n)
    w = (0.54 - 0.46 * np.cos(2 * np.pi * np.arange(n) / n)) * 1.852
    y = np.zeros(N)
    y[:n] = x * w
    return np.abs(direct(y.astype(complex)) * (N / n))[: N // 2 + 1]


def reechantillonne(x):
    n = len(x)
    N = taille(n)
    y = np.interp(np.arange(N) * n / N, np.arange(n), x)
    y[N - 1] = x[n - 1]
    return np.abs(direct(y.astype(complex)))[: N // 2 + 1]


def main():
    dossier = sys.argv[1]
    os.makedirs(dossier, exist_ok=True)
    rng = np.random.default_rng(20261213)
    cas = []

    def ecrit(nom, genre, entree, sortie):
        entree.astype("<f8").tofile(os.path.join(dossier, nom + ".in"))
        sortie.astype("<f8").tofile(os.path.join(dossier, nom + ".out"))
        cas.append(f"{nom} {genre} {len(entree) // (2 if genre in ('fwd', 'inv') else 1)}")

    def complexe(z):
        return np.column_stack([z.real, z.imag]).ravel()

    for N in (8, 1024, 8192):
        z = rng.standard_normal(N) + 1j * rng.standard_normal(N)
        ecrit(f"aleatoire{N}", "fwd", complexe(z), complexe(direct(z)))
        ecrit(f"allerretour{N}", "inv", complexe(z), complexe(inverse(direct(z))))
    t = np.arange(1024)
    structure = 3 * np.sin(2 * np.pi * 37 * t / 1024) + 0.5 * np.cos(2 * np.pi * 200 * t / 1024) + 1.5
    ecrit("structure1024", "fwd", complexe(structure.astype(complex)), complexe(direct(structure.astype(complex))))
    impulsion = np.zeros(8192, dtype=complex)
    impulsion[5] = 1
    ecrit("impulsion8192", "fwd", complexe(impulsion), complexe(direct(impulsion)))
    for n in (1000, 1024, 8192):
        x = rng.standard_normal(n) + np.sin(2 * np.pi * 11 * np.arange(n) / n)
        ecrit(f"hamming{n}", "ham", x, hamming(x))
    for n in (100, 101, 513, 5000):
        x = np.sign(np.sin(2 * np.pi * np.arange(n) / n + 0.1)) + 0.01 * rng.standard_normal(n)
        ecrit(f"periode{n}", "rs", x, reechantillonne(x))
    with open(os.path.join(dossier, "cas.txt"), "w") as f:
        f.write("\n".join(cas) + "\n")


if __name__ == "__main__":
    main()
