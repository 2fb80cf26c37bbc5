<?xml version="1.0" encoding="utf-8"?>
<!-- Turns one XDXF article into HTML for the dictionary page. Only text and
     the plain elements below come out: no attribute or element of the
     dictionary file is copied, so a dictionary cannot add links, scripts or
     styles to the page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" indent="no"/>

  <xsl:template match="/">
    <div class="xdxf-article"><xsl:apply-templates/></div>
  </xsl:template>

  <xsl:template match="k">
    <b class="xdxf-headword"><xsl:apply-templates/></b>
  </xsl:template>

  <xsl:template match="tr">
    <span class="xdxf-transcription">[<xsl:apply-templates/>]</span>
  </xsl:template>

  <xsl:template match="ex">
    <i class="xdxf-example"><xsl:apply-templates/></i>
  </xsl:template>

  <xsl:template match="co">
    <span class="xdxf-comment"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="abr|gr">
    <i class="xdxf-abbreviation"><xsl:apply-templates/></i>
  </xsl:template>

  <xsl:template match="kref|iref|rref">
    <u class="xdxf-reference"><xsl:apply-templates/></u>
  </xsl:template>

  <xsl:template match="dtrn|def">
    <span class="xdxf-translation"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="c">
    <span class="xdxf-colored"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="blockquote">
    <div class="xdxf-block"><xsl:apply-templates/></div>
  </xsl:template>

  <xsl:template match="br">
    <br/>
  </xsl:template>

  <xsl:template match="b|i|u|sup|sub">
    <xsl:element name="{local-name()}"><xsl:apply-templates/></xsl:element>
  </xsl:template>

  <!-- Anything else gives its text only. -->
  <xsl:template match="*">
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template match="processing-instruction()|comment()"/>
</xsl:stylesheet>
