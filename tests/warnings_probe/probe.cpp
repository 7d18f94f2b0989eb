// Each PROBE_ macro plants one fault that must stop the build.

enum class Method { Lexicographic, Pareto, Hurwitz };

[[nodiscard]] int Rank(Method method) {
  // No default label: with one, -Wswitch would stay silent when the Hurwitz case is left out.
  switch (method) {
    case Method::Lexicographic:
      return 1;
    case Method::Pareto:
      return 2;
#ifndef PROBE_SWITCH
    case Method::Hurwitz:
      return 3;
#endif
  }
#ifndef PROBE_RETURN_TYPE
  return 0;
#endif
}

int Next(int value) {
  int result = 0;
  switch (value) {
    case 0:
      result = 1;
#ifndef PROBE_IMPLICIT_FALLTHROUGH
      // Without this break, Next(0) runs on into case 1 and returns 3 instead of 1.
      break;
#endif
    case 1:
      result += 2;
      break;
    default:
      break;
  }
  return result;
}

int main(int argc, char**) {
#ifdef PROBE_UNUSED_RESULT
  // Drops the result, which Rank's [[nodiscard]] warns about.
  Rank(Method::Pareto);
#endif
  return Next(argc) + Rank(Method::Hurwitz);
}
