/*
 * Maps one row of SFGTBG21_EMPREGADO_HMLGO to and from the fields of TEmpregadoHmlgo. Inicializar
 * sets the select list and table once. ListarArquivo and ListarPIS append their own condition and
 * order to them, and CarregarCampos reads each fetched row after the base class has loaded its
 * part. Gravar inserts the worker's fifteen fields as SQL literals.
 */
#include "unTEmpregadoHmlgo.h"

#include "unUtilitarios.h"

using U = TUtilitarios;

TEmpregadoHmlgo::TEmpregadoHmlgo()
{
    // The qualified call names this class's Inicializar; inside a constructor an override of a
    // further derived class would not be reached either way.
    TEmpregadoHmlgo::Inicializar();
}

void TEmpregadoHmlgo::Inicializar()
{
    // Every column carries the EMP alias because ListarPIS joins SFGTBG19_RESPONSAVEL_HMLGO, which
    // also has NU_IDENTIFICADOR_ARQUIVO, and that column would be ambiguous without the alias.
    Select = QStringLiteral(
        "SELECT EMP.NU_IDENTIFICADOR_ARQUIVO, EMP.NU_IDENTIFICADOR_GUIA, EMP.NU_ESTABELECIMENTO, "
        "EMP.NU_LINHA_ARQUIVO_EMPRESA, EMP.NU_LINHA_ARQUIVO_EMPREGADO, EMP.NU_PIS, EMP.DT_ADMISSAO, EMP.NU_CATEGORIA, "
        "EMP.NO_EMPREGADO, EMP.NU_EMPREGADO, EMP.CO_MOVIMENTACAO, EMP.DT_MOVIMENTACAO, EMP.CO_SAQUE, "
        "EMP.CO_HOMOLOGACAO_NOLVA, EMP.DT_VALIDADE_GUIA, EMP.SG_BASE_DADOS, EMP.CO_MENSAGEM, EMP.DE_MENSAGEM");
    From = QStringLiteral(" FROM SFGTBG21_EMPREGADO_HMLGO EMP");
}

void TEmpregadoHmlgo::LiberarObjetos()
{
    // The base part is cleared first, and the worker fields go back to the values of their member
    // initializers, so a reused object carries nothing over from the previous row.
    TRegistroHmlgo::LiberarObjetos();
    IdentificadorGuia = 0;
    Estabelecimento = 0;
    LinhaEmpresa = 0;
    Linha = 0;
    PIS = 0;
    DataAdmissao = DataVazia;
    Categoria = 0;
    Nome.clear();
    NumeroEmpregado = 0;
    CodigoMovimentacao.clear();
    DataMovimentacao = DataVazia;
    CodigoSaque.clear();
    ChaveIdentificacao.clear();
    DataValidadeGuia = DataVazia;
    BaseDados.clear();
}

void TEmpregadoHmlgo::CarregarCampos()
{
    TRegistroHmlgo::CarregarCampos();
    IdentificadorGuia = InteiroLongo("NU_IDENTIFICADOR_GUIA");
    Estabelecimento = InteiroLongo("NU_ESTABELECIMENTO");
    LinhaEmpresa = Inteiro("NU_LINHA_ARQUIVO_EMPRESA");
    Linha = Inteiro("NU_LINHA_ARQUIVO_EMPREGADO");
    PIS = InteiroLongo("NU_PIS");
    DataAdmissao = Data("DT_ADMISSAO");
    Categoria = Inteiro("NU_CATEGORIA");
    Nome = Texto("NO_EMPREGADO");
    NumeroEmpregado = InteiroLongo("NU_EMPREGADO");
    CodigoMovimentacao = Texto("CO_MOVIMENTACAO");
    DataMovimentacao = Data("DT_MOVIMENTACAO");
    CodigoSaque = Texto("CO_SAQUE");
    ChaveIdentificacao = Texto("CO_HOMOLOGACAO_NOLVA");
    DataValidadeGuia = Data("DT_VALIDADE_GUIA");
    BaseDados = Texto("SG_BASE_DADOS");
}

bool TEmpregadoHmlgo::Gravar()
{
    // The column names and the values are two lists matched by position, so a column added to one
    // list needs its value at the same place in the other.
    return Comando(
        Insercao("SFGTBG21_EMPREGADO_HMLGO",
                 {QStringLiteral("NU_IDENTIFICADOR_GUIA"), QStringLiteral("NU_ESTABELECIMENTO"),
                  QStringLiteral("NU_LINHA_ARQUIVO_EMPRESA"), QStringLiteral("NU_LINHA_ARQUIVO_EMPREGADO"),
                  QStringLiteral("NU_PIS"), QStringLiteral("DT_ADMISSAO"), QStringLiteral("NU_CATEGORIA"),
                  QStringLiteral("NO_EMPREGADO"), QStringLiteral("NU_EMPREGADO"), QStringLiteral("CO_MOVIMENTACAO"),
                  QStringLiteral("DT_MOVIMENTACAO"), QStringLiteral("CO_SAQUE"), QStringLiteral("CO_HOMOLOGACAO_NOLVA"),
                  QStringLiteral("DT_VALIDADE_GUIA"), QStringLiteral("SG_BASE_DADOS")},
                 {U::SqlInteiroLongo(IdentificadorGuia), U::SqlInteiroLongo(Estabelecimento),
                  U::SqlInteiro(LinhaEmpresa), U::SqlInteiro(Linha), U::SqlInteiroLongo(PIS), U::SqlData(DataAdmissao),
                  U::SqlInteiro(Categoria), U::SqlTexto(Nome), U::SqlInteiroLongo(NumeroEmpregado),
                  U::SqlTexto(CodigoMovimentacao), U::SqlData(DataMovimentacao), U::SqlTexto(CodigoSaque),
                  U::SqlTexto(ChaveIdentificacao), U::SqlData(DataValidadeGuia), U::SqlTexto(BaseDados)}));
}

bool TEmpregadoHmlgo::ListarArquivo(const QString &identificador)
{
    // Rows come in NU_LINHA_ARQUIVO_EMPREGADO order, which is the order of the workers in the
    // file.
    return Selecionar(Select + From + CondicaoArquivo(identificador) +
                      QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPREGADO"));
}

bool TEmpregadoHmlgo::ListarPIS(qint64 pis)
{
    // The latest file first: the responsible row holds when it was loaded.
    return Selecionar(Select + From +
                      QStringLiteral(" JOIN SFGTBG19_RESPONSAVEL_HMLGO RESP ON RESP.NU_IDENTIFICADOR_ARQUIVO = "
                                     "EMP.NU_IDENTIFICADOR_ARQUIVO WHERE EMP.NU_PIS = ") +
                      U::SqlInteiroLongo(pis) +
                      QStringLiteral(" ORDER BY RESP.TS_RETORNO_ARQUIVO DESC, EMP.NU_LINHA_ARQUIVO_EMPREGADO"));
}
