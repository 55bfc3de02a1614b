#include "unFechamento.h"

#include "unArvore.h"
#include "unNegocio.h"
#include "unTArqRescisorio.h"

bool TGeracaoRescisorio::Executar(TAcompanhamento &acompanhamento)
{
    TArqRescisorio arquivo;
    arquivo.Destino = Destino;
    const bool ok = arquivo.Processar(acompanhamento);
    Mensagem = arquivo.Mensagem;
    Identificador = arquivo.Identificador;
    Arquivo = ok ? arquivo.NomeArquivo : QString();
    Empresas = arquivo.QuantidadeEmpresas;
    Vinculos = arquivo.QuantidadeVinculos;
    Total = arquivo.TotalArquivo;
    ComInconsistencias = arquivo.ComInconsistencias();
    AvisoNome = arquivo.AvisoNome;
    return ok;
}

void ConcluirFechamento(TArvore &arvore)
{
    // The generation closed the bonds and removed the opening in its own transaction; the
    // tree reads them back as they now are.
    DataPagamento = DataVazia;
    arvore.Preencher();
}
