"""Campos de largura fixa dos arquivos de troca, comuns aos geradores de tools/."""


def numero(valor, tamanho):
    """O número alinhado à direita com zeros; recusa o que não cabe."""
    texto = str(int(valor))
    if len(texto) > tamanho:
        raise ValueError(f"{valor} não cabe em {tamanho} dígitos")
    return texto.rjust(tamanho, "0")


def texto(valor, tamanho):
    """O texto alinhado à esquerda com brancos, cortado no tamanho."""
    return str(valor)[:tamanho].ljust(tamanho)
