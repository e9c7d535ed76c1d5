#include "ai/format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lumivar::ai {
namespace {

using std::string;

Sorov sorov(string xizmat, string model = "m-1") {
    Sorov s;
    s.xizmat = std::move(xizmat);
    s.model = std::move(model);
    s.matn = "Salom";
    return s;
}

const Rasm png{"image/png", "iVBORw0KGgo="};

TEST(XizmatFormati, Sarlavhalar) {
    const tarmoq::HttpSarlavhalar gemini = {{"x-goog-api-key", "k"}, {"api-revision", "2026-05-20"}};
    const tarmoq::HttpSarlavhalar gemini_bosh = {{"x-goog-api-key", ""}, {"api-revision", "2026-05-20"}};
    const tarmoq::HttpSarlavhalar claude_bosh = {{"x-api-key", ""}, {"anthropic-version", "2026-10-21"}};
    const tarmoq::HttpSarlavhalar bearer = {{"authorization", "Bearer k"}};
    EXPECT_EQ(auth_headers("gemini", "k"), gemini);
    EXPECT_EQ(auth_headers("gemini", ""), gemini_bosh);
    EXPECT_EQ(auth_headers("claude", ""), claude_bosh);
    EXPECT_EQ(auth_headers("chatgpt", "k"), bearer);
    EXPECT_EQ(auth_headers("boshqa", "k"), bearer);
    EXPECT_TRUE(auth_headers("boshqa", "").empty());
}

TEST(XizmatFormati, SorovTanalari) {
    struct Hol {
        const char* nomi;
        json tana;
        json kutilgan;
    };
    Sorov toliq_gemini = sorov("gemini");
    toliq_gemini.tizim = "Sen yordamchisan";
    toliq_gemini.qidiruv = true;
    toliq_gemini.rasmlar = {png};
    Sorov toliq_openai = toliq_gemini;
    toliq_openai.xizmat = "chatgpt";
    Sorov toliq_claude = toliq_gemini;
    toliq_claude.xizmat = "claude";
    Sorov haiku = sorov("claude", "claude-haiku-5");
    haiku.qidiruv = true;
    Sorov toliq_chat = toliq_gemini;
    toliq_chat.xizmat = "boshqa";
    toliq_chat.qidiruv = false;
    Sorov parametrli = sorov("boshqa");
    parametrli.qoshimcha = json{{"temperature", 0.2}, {"max_tokens", 4000}, {"top_p", 0.9}};

    const json user = {{"role", "user"}, {"content", "Salom"}};
    const Hol hollar[] = {
        {"gemini: no system text means no member at all", build_gemini_body(sorov("gemini")),
         {{"model", "m-1"}, {"input", "Salom"}, {"generation_config", {{"max_output_tokens", 32000}}}}},
        {"gemini with everything", build_gemini_body(toliq_gemini),
         {{"model", "m-1"},
          {"input",
           {{{"type", "text"}, {"text", "Salom"}}, {{"type", "image"}, {"data", png.data}, {"mime_type", "image/png"}}}},
          {"generation_config", {{"max_output_tokens", 32000}}},
          {"system_instruction", "Sen yordamchisan"},
          {"tools", {{{"type", "google_search"}}}}}},
        {"openai plain", build_openai_body(sorov("chatgpt")),
         {{"model", "m-1"}, {"input", "Salom"}, {"max_output_tokens", 32000}}},
        {"openai with everything", build_openai_body(toliq_openai),
         {{"model", "m-1"},
          {"input",
           {{{"role", "user"},
             {"content",
              {{{"type", "input_text"}, {"text", "Salom"}},
               {{"type", "input_image"}, {"image_url", "data:image/png;base64," + png.data}, {"detail", "high"}}}}}}},
          {"max_output_tokens", 32000},
          {"instructions", "Sen yordamchisan"},
          {"tools", {{{"type", "web_search"}}}},
          {"include", {"web_search_call.action.sources"}}}},
        {"anthropic plain", build_anthropic_body(sorov("claude"), json::array({user})),
         {{"model", "m-1"}, {"max_tokens", 32000}, {"messages", {user}}}},
        {"anthropic content with an image", build_anthropic_content(toliq_claude),
         {{{"type", "image"},
           {"source", {{"type", "base64"}, {"media_type", "image/png"}, {"data", png.data}}},
           {"transformations", {{"oversized_image", "error"}}}},
          {{"type", "text"}, {"text", "Salom"}}}},
        {"anthropic with search and system", build_anthropic_body(toliq_claude, json::array({user})),
         {{"model", "m-1"},
          {"max_tokens", 32000},
          {"messages", {user}},
          {"system", "Sen yordamchisan"},
          {"tools", {{{"type", "web_search_20260209"}, {"name", "web_search"}}}}}},
        {"a haiku model gets the older search tool", build_anthropic_body(haiku, json::array({user}))["tools"],
         {{{"type", "web_search_20250305"}, {"name", "web_search"}}}},
        {"chat completions plain", build_chat_completions_body(sorov("boshqa")),
         {{"model", "m-1"}, {"messages", {user}}, {"max_tokens", 16000}}},
        {"chat completions with system and image", build_chat_completions_body(toliq_chat),
         {{"model", "m-1"},
          {"messages",
           {{{"role", "system"}, {"content", "Sen yordamchisan"}},
            {{"role", "user"},
             {"content",
              {{{"type", "text"}, {"text", "Salom"}},
               {{"type", "image_url"}, {"image_url", {{"url", "data:image/png;base64," + png.data}}}}}}}}},
          {"max_tokens", 16000}}},
        {"extra parameters replace, unknown ones are skipped", build_chat_completions_body(parametrli),
         {{"model", "m-1"}, {"messages", {user}}, {"max_tokens", 4000}, {"temperature", 0.2}}},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.nomi);
        EXPECT_EQ(h.tana, h.kutilgan) << h.tana.dump();
    }
}

TEST(XizmatFormati, JavoblarOqilishi) {
    const json gemini = json::parse(R"({
      "status": "completed",
      "steps": [
        {"type": "thought", "content": [{"type": "text", "text": "ignored"}]},
        {"type": "model_output", "content": [
          {"type": "text", "text": "Bir ", "annotations": [{"url": "https://a.uz/x", "title": " A sahifa "}]},
          {"type": "image", "text": "no"},
          {"type": "text", "text": "ikki", "annotations": [{"url": "https://a.uz/x", "title": "Boshqa"},
                                                         {"url": "http://b.uz/y/z"}]}]}]})");
    Tahlil g;
    parse_gemini_answer(g, gemini);
    EXPECT_EQ(g.matn, "Bir ikki");
    EXPECT_FALSE(g.kesildi);
    EXPECT_EQ(g.manbalar, (std::vector<Manba>{{"https://a.uz/x", "A sahifa"}, {"http://b.uz/y/z", "b.uz"}}));

    Tahlil g2;
    parse_gemini_answer(g2, json{{"status", "max_tokens"}});
    EXPECT_TRUE(g2.kesildi);

    const json openai = json::parse(R"({
      "status": "incomplete",
      "output": [
        {"type": "web_search_call", "action": {"sources": [{"url": "https://s.uz/1", "title": "S"}]}},
        {"type": "message", "content": [
          {"type": "output_text", "text": "Javob", "annotations": [{"url": "https://s.uz/2"}]}]}]})");
    Tahlil o;
    ASSERT_TRUE(parse_openai_answer(o, openai));
    EXPECT_EQ(o.matn, "Javob");
    EXPECT_TRUE(o.kesildi);
    EXPECT_EQ(o.manbalar, (std::vector<Manba>{{"https://s.uz/1", "S"}, {"https://s.uz/2", "s.uz"}}));
    auto kesilgan = finish_answer(o);
    ASSERT_TRUE(kesilgan);
    EXPECT_TRUE(kesilgan->kesildi);

    Tahlil rad;
    const json radli = json::parse(R"({"output": [{"type": "message", "content": [{"type": "refusal", "refusal": "no"}]}]})");
    EXPECT_EQ(parse_openai_answer(rad, radli).error(), kRadJavob);

    const json anthropic = json::parse(R"({
      "content": [
        {"type": "server_tool_use", "name": "web_search"},
        {"type": "web_search_tool_result", "content": [{"url": "https://w.uz/", "title": "W"}, {"url": "ftp://x"}]},
        {"type": "text", "text": "Claude ", "citations": [{"url": "https://w.uz/", "title": "again"}]},
        {"type": "text", "text": "javobi"}]})");
    Tahlil c;
    parse_anthropic_answer(c, anthropic);
    EXPECT_EQ(c.matn, "Claude javobi");
    EXPECT_EQ(c.manbalar, (std::vector<Manba>{{"https://w.uz/", "W"}}));

    Tahlil ch;
    ASSERT_TRUE(parse_chat_completions_answer(
        ch, json::parse(R"({"choices":[{"message":{"content":"Matn"},"finish_reason":"length"},{"message":{"content":"x"}}]})")));
    EXPECT_EQ(ch.matn, "Matn");
    EXPECT_TRUE(ch.kesildi);

    Tahlil qismli;
    ASSERT_TRUE(parse_chat_completions_answer(qismli, json::parse(R"({"choices":[{"message":{"content":[
        {"type":"text","text":"a"},{"type":"reasoning","text":"no"},{"type":"output_text","text":"b"}]}}]})")));
    EXPECT_EQ(qismli.matn, "ab");

    Tahlil chat_rad;
    EXPECT_EQ(parse_chat_completions_answer(chat_rad, json::parse(R"({"choices":[{"message":{"content":" ","refusal":"no"}}]})"))
                  .error(),
              kRadJavob);
    Tahlil chat_rad_matnli;
    EXPECT_TRUE(parse_chat_completions_answer(
        chat_rad_matnli, json::parse(R"({"choices":[{"message":{"content":"bor","refusal":"no"}}]})")));
}

TEST(XizmatFormati, BoshqaTurdagiAzolarXatoEmas) {
    for (const char* matn : {R"([])", R"("x")", R"({"steps": 5, "output": {}, "content": "s", "choices": [7]})",
                             R"({"steps": [{"type": "model_output", "content": [{"type": "text", "text": 5}]}]})",
                             R"({"choices": [{"message": {"content": {"a": 1}}}]})"}) {
        SCOPED_TRACE(matn);
        const json j = json::parse(matn);
        Tahlil t;
        parse_gemini_answer(t, j);
        EXPECT_TRUE(parse_openai_answer(t, j));
        parse_anthropic_answer(t, j);
        EXPECT_TRUE(parse_chat_completions_answer(t, j));
        EXPECT_EQ(t.matn, "");
        EXPECT_EQ(finish_answer(t).error(), "Xizmat bo'sh javob qaytardi.");
    }
}

TEST(XizmatFormati, YakuniyJavob) {
    Tahlil t;
    t.matn = "  matn \n";
    const auto j = finish_answer(t);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->matn, "  matn \n");  // as gathered, not trimmed
    EXPECT_FALSE(j->kesildi);
    EXPECT_FALSE(j->keshdan);
    EXPECT_FALSE(j->zaxira);
    EXPECT_FALSE(j->qidiruvsiz);

    Tahlil bosh;
    bosh.matn = " \n\t\u3000";
    EXPECT_EQ(finish_answer(bosh).error(), "Xizmat bo'sh javob qaytardi.");
    bosh.kesildi = true;
    EXPECT_EQ(finish_answer(bosh).error(),
              "AI javobi uzunlik chegarasiga yetib, matnsiz to'xtadi. So'rovni qisqartiring yoki boshqa modelni tanlang.");
}

TEST(XizmatFormati, Manbalar) {
    Tahlil t;
    add_source(t, "ftp://a.uz/x", "ftp");
    add_source(t, "https://" + string(1993, 'a'), "2001 bytes");
    add_source(t, json(5), "number");
    EXPECT_TRUE(t.manbalar.empty());

    add_source(t, "https://" + string(1991, 'b') + "/", nullptr);  // exactly 2000 bytes
    ASSERT_EQ(t.manbalar.size(), 1u);
    EXPECT_EQ(t.manbalar[0].nom, string(1991, 'b'));

    add_source(t, "https://host.uz", "   ");
    EXPECT_EQ(t.manbalar.back().nom, "host.uz");
    add_source(t, "http:///yolsiz", nullptr);
    EXPECT_EQ(t.manbalar.back().nom, "http:///yolsiz");

    string uzun;
    for (int i = 0; i < 250; ++i) uzun += "ё";
    add_source(t, "https://n.uz/", uzun);
    EXPECT_EQ(t.manbalar.back().nom.size(), 400u);  // 200 characters of two bytes

    Tahlil koplik;
    for (int i = 0; i < 51; ++i) add_source(koplik, "https://m.uz/" + std::to_string(i), "t");
    ASSERT_EQ(koplik.manbalar.size(), 50u);
    EXPECT_EQ(koplik.manbalar.back().url, "https://m.uz/49");
}

TEST(XizmatFormati, TokenHisobi) {
    struct Hol {
        const char* javob;
        std::uint64_t token;
    };
    const Hol hollar[] = {
        {R"({"usage": {"input_tokens": 100, "output_tokens": 20}})", 120},
        {R"({"usageMetadata": {"totalTokenCount": 500}})", 500},
        {R"({"usage": {"total_tokens": 30, "totalTokenCount": 40, "input_tokens": 1000}})", 40},
        {R"({"usage": {"prompt_tokens": 5, "completion_tokens": 6, "total_input_tokens": 1, "total_output_tokens": 2}})", 14},
        {R"({"usage": {"total_tokens": -5, "input_tokens": "7", "output_tokens": 3.5}})", 0},
        {R"({"usage": 5, "usageMetadata": {"total_tokens": 9}})", 9},
        {R"({})", 0},
    };
    for (const auto& h : hollar) {
        SCOPED_TRACE(h.javob);
        tarmoq::Hisoblagich s;
        add_usage_from_response(s, json::parse(h.javob));
        EXPECT_EQ(s.sorov, 1u);
        EXPECT_EQ(s.token, h.token);
    }
    tarmoq::Hisoblagich toliq{.sorov = 3, .token = std::numeric_limits<std::uint64_t>::max() - 1};
    add_usage_from_response(toliq, json::parse(R"({"usage": {"total_tokens": 10}})"));
    EXPECT_EQ(toliq.sorov, 4u);
    EXPECT_EQ(toliq.token, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace lumivar::ai
