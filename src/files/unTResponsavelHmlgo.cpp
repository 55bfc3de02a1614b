/*
 * Reads and writes the responsible-party records of SFGTBG19_RESPONSAVEL_HMLGO on top of
 * TRegistroHmlgo, using its Comando, Selecionar, Insercao and CondicaoArquivo for statements and
 * file conditions. Inicializar builds the select that Listar and Localizar use, and CarregarCampos
 * copies a row into the fields after the base has loaded its own.
 */
#include "unTResponsavelHmlgo.h"

#include "unUtilitarios.h"

using U = TUtilitarios;

TResponsavelHmlgo::TResponsavelHmlgo()
{
    TResponsavelHmlgo::Inicializar();
}

void TResponsavelHmlgo::Inicializar()
{
    Select = QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, "
                            "NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM");
    // From starts with a space because Select ends without one, so the two join directly.
    From = QStringLiteral(" FROM SFGTBG19_RESPONSAVEL_HMLGO");
}

void TResponsavelHmlgo::LiberarObjetos()
{
    // The base state is reset first, then this record's own fields.
    TRegistroHmlgo::LiberarObjetos();
    TipoInscricao = 0;
    Inscricao = 0;
    RazaoSocial.clear();
    DataRetorno = DataVazia;
    EstadoHomologacao.clear();
}

void TResponsavelHmlgo::CarregarCampos()
{
    TRegistroHmlgo::CarregarCampos();
    TipoInscricao = Inteiro("NU_TIPO_INSCRICAO_RESPONSA");
    Inscricao = InteiroLongo("NU_INSCRICAO_RESPONSAVEL");
    RazaoSocial = Texto("NO_RAZAO_SOCIAL");
    DataRetorno = Data("TS_RETORNO_ARQUIVO");
    EstadoHomologacao = Texto("IC_ESTADO_HMLGO");
}

bool TResponsavelHmlgo::Gravar()
{
    // Writes five columns; the file identifier that Select lists is not among them.
    return Comando(Insercao("SFGTBG19_RESPONSAVEL_HMLGO",
                            {QStringLiteral("NU_TIPO_INSCRICAO_RESPONSA"), QStringLiteral("NU_INSCRICAO_RESPONSAVEL"),
                             QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("TS_RETORNO_ARQUIVO"),
                             QStringLiteral("IC_ESTADO_HMLGO")},
                            {U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao), U::SqlTexto(RazaoSocial),
                             U::SqlData(DataRetorno, false), U::SqlTexto(EstadoHomologacao)}));
}

bool TResponsavelHmlgo::Excluir(const QString &identificador)
{
    const QString condicao = CondicaoArquivo(identificador);
    // Deletes employee, then company, then responsible records of the file; the first failed
    // delete returns false, and the tables after it are not touched.
    for (const char *tabela : {"SFGTBG21_EMPREGADO_HMLGO", "SFGTBG20_EMPRESA_HMLGO", "SFGTBG19_RESPONSAVEL_HMLGO"})
        if (!Comando(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)) + condicao))
            return false;
    return true;
}

bool TResponsavelHmlgo::Listar()
{
    // Newest return first, then by identifier when timestamps are equal.
    return Selecionar(Select + From + QStringLiteral(" ORDER BY TS_RETORNO_ARQUIVO DESC, NU_IDENTIFICADOR_ARQUIVO"));
}

bool TResponsavelHmlgo::Localizar(const QString &identificador)
{
    // True only when the query succeeds and returns at least one row.
    return Selecionar(Select + From + CondicaoArquivo(identificador)) && !Fim();
}
