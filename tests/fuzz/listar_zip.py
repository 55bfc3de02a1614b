#!/usr/bin/env python3
"""listar_zip.py ARQUIVO SAIDA [SENHA]

Writes a zip archive as the listed form the archive fuzz targets read (ApoioFuzz::GravarZip): an odd
first byte, the archive comment, then each entry as a line "--8<-- NAME" after a line break followed
by its bytes. Entries under a password are read with libzip's ziptool (AES is beyond zipfile)."""
import subprocess
import sys
import zipfile

SEPARADOR = b"\n--8<-- "


def conteudo(arquivo, indice, entrada, origem, senha):
    if senha is None:
        return origem.read(entrada)
    return subprocess.run(["ziptool", arquivo, "set_password", senha, "cat", str(indice)],
                          check=True, capture_output=True).stdout


def main():
    arquivo, saida = sys.argv[1], sys.argv[2]
    senha = sys.argv[3] if len(sys.argv) > 3 else None
    with zipfile.ZipFile(arquivo) as origem:
        partes = [b"\x01", origem.comment]
        for indice, entrada in enumerate(origem.infolist()):
            dados = conteudo(arquivo, indice, entrada, origem, senha)
            if SEPARADOR in dados:
                sys.exit(f"{entrada.filename}: traz o separador das entradas")
            partes += [SEPARADOR, entrada.filename.encode(), b"\n", dados]
    with open(saida, "wb") as destino:
        destino.write(b"".join(partes))


if __name__ == "__main__":
    main()
